// Drives a rig through a download the way a logger answers: status, header, then each
// requested block from a given image.
#pragma once

#include "loggeranswers.h"
#include "sessionfakes.h"

#include <numeric>

namespace qdl::testing {

inline Bytes PatternImage(std::uint32_t size) {
    Bytes image(size);
    for (std::uint32_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    return image;
}

// The image the last download's result carries; empty when that download did not end well.
inline Bytes ResultImage(const SessionRig& rig) {
    const DownloadedImage* done = rig.documents.LastImage();
    return done ? done->image : Bytes{};
}

// Read command, status answer, header answer; then the first block request's timer.
inline void StartDownload(SessionRig& rig, std::uint32_t imageSize, std::uint16_t blockSize,
                          std::uint32_t position = 0) {
    const ModelInfo& model = *rig.record.Model();
    const Bytes header = HeaderAnswer(model, imageSize, position);
    rig.session.OnReadData();
    rig.Deliver(StatusAnswer(static_cast<std::uint8_t>(header.size()), blockSize));
    rig.DeliverChunked(header);
    rig.clock.Advance(10);
}

struct BlockRequestSeen {
    std::uint16_t number;
    std::uint8_t lastFlag;
    std::size_t answered; // bytes sent back
};

// Answers every block request with the next bytes of the image until the session stops
// asking. Returns the requests in order.
inline std::vector<BlockRequestSeen> ServeBlocks(SessionRig& rig, const Bytes& image) {
    std::vector<BlockRequestSeen> seen;
    std::size_t offset = 0;
    while (rig.session.State() == SessionState::AwaitingBlock && seen.size() < 100000) {
        const Bytes& f = rig.LastFrame();
        const std::size_t n = std::min<std::size_t>(rig.session.BlockSize(), image.size() - offset);
        seen.push_back({static_cast<std::uint16_t>((f[2] << 8) | f[3]), f[4], n});
        rig.DeliverChunked(std::span(image).subspan(offset, n));
        offset += n;
        // The block is stored once the line stayed quiet behind it (longer after a repeat).
        do
            rig.clock.Advance(10);
        while (rig.session.State() == SessionState::StoringBlock);
    }
    return seen;
}

} // namespace qdl::testing
