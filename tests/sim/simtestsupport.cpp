/*
 * Builds host command frames and replays the main program's download exchange against an emulator.
 * StatusRequest and BlockRequest both go through Frame, and Joined flattens each reply into the
 * bytes the line would carry. RunDownload sends the status request, splits its answer into the
 * status and the header, and decodes the header. It then requests blocks in sequence until the
 * image reaches the decoded size, a reply comes back empty, or a bound on the request count is
 * reached.
 */
#include "simtestsupport.h"

#include <algorithm>

namespace qdl::testing {

// Starts from 20 zero bytes, copies the head in, then resizes to the model's frame length, so a
// 15-byte model's status request is F2 FF followed by 13 zeros.
std::vector<std::uint8_t> Frame(const ModelInfo& model, std::initializer_list<std::uint8_t> head) {
    std::vector<std::uint8_t> f(20, 0);
    std::copy(head.begin(), head.end(), f.begin());
    f.resize(static_cast<std::size_t>(model.frameLength));
    return f;
}

std::vector<std::uint8_t> StatusRequest(const ModelInfo& model) {
    return Frame(model, {0xF2, 0xFF});
}

// The block number goes high byte first: block 258 becomes 0x01 0x02, followed by 1 on the final
// request.
std::vector<std::uint8_t> BlockRequest(const ModelInfo& model, int block, bool last) {
    return Frame(model,
                 {0xF3, 0xFF, static_cast<std::uint8_t>(block >> 8),
                  static_cast<std::uint8_t>(block), static_cast<std::uint8_t>(last ? 1 : 0)});
}

std::vector<std::uint8_t> Joined(const sim::Reply& reply) {
    std::vector<std::uint8_t> out;
    for (const auto& p : reply.pieces)
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
}

// An answer shorter than four bytes, or not starting with 0xF2, is kept whole as the status answer
// and nothing more is done. Otherwise bytes 2 and 3 give the block size low byte first, and the
// decoder sees at least 8 bytes of a zero-filled 4100-byte buffer. For an image of 1000 bytes in
// 256-byte blocks, the fourth request is marked last because only 232 bytes remain. The block
// number returns to 0 when it reaches a nonzero blockWrap.
Download RunDownload(sim::LoggerEmulator& emulator, const QString& serial) {
    Download d;
    const ModelInfo& model = emulator.Model();
    d.record.modelCode = QString::fromLatin1(model.code);
    d.record.serialNumber = serial;
    FillOnOpening(d.record);
    const auto answer = Joined(emulator.Receive(StatusRequest(model)));
    if (answer.size() < 4 || answer[0] != 0xF2) {
        d.statusAnswer = answer;
        return d;
    }
    d.statusAnswer.assign(answer.begin(), answer.begin() + 4);
    d.header.assign(answer.begin() + 4, answer.end());
    const auto blockSize = static_cast<std::uint16_t>(answer[2] | (answer[3] << 8));
    // Decoded from a receive buffer as the program keeps one: larger than the answer.
    std::vector<std::uint8_t> rxBuffer(4100, 0);
    std::copy(d.header.begin(), d.header.end(), rxBuffer.begin());
    d.decoded = DecodeHeader(std::span(rxBuffer).first(std::max<std::size_t>(d.header.size(), 8)),
                             d.record, blockSize);
    if (d.decoded.status != DecodeStatus::Ok)
        return d;
    int block = d.decoded.firstBlock;
    const std::size_t size = d.decoded.imageSize;
    // Bounded by the block count, so a faulty answer cannot loop for ever.
    for (std::size_t i = 0; d.image.size() < size && i <= size / blockSize + 1; ++i) {
        const bool last = size - d.image.size() < blockSize;
        d.blocks.push_back(block);
        const auto bytes = Joined(emulator.Receive(BlockRequest(model, block, last)));
        if (bytes.empty())
            break;
        d.image.insert(d.image.end(), bytes.begin(), bytes.end());
        ++block;
        if (model.blockWrap && block == model.blockWrap)
            block = 0;
    }
    return d;
}

} // namespace qdl::testing
