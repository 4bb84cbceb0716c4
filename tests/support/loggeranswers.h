// Logger answers built the way the loggers send them: the status answer and each
// model's header answer.
#pragma once

#include "headerdecoder.h"
#include "modelcatalogue.h"

#include <cstdint>
#include <vector>

namespace qdl::testing {

inline std::vector<std::uint8_t> StatusAnswer(std::uint8_t headerLength, std::uint16_t blockSize) {
    return {0xF2, headerLength, static_cast<std::uint8_t>(blockSize & 0xFF),
            static_cast<std::uint8_t>(blockSize >> 8)};
}

// A header answer of the model's full length: the image size, the memory position P
// (where the model has one), an interval of 60 s and a start of 2015-03-01 10:00:00.
inline std::vector<std::uint8_t> HeaderAnswer(const ModelInfo& model, std::uint32_t imageSize,
                                              std::uint32_t position = 0) {
    std::vector<std::uint8_t> b(HeaderAnswerLength(model), 0);
    b[0] = 0xF3;
    auto put24 = [&b](std::size_t o, std::uint32_t v) {
        b[o] = static_cast<std::uint8_t>(v);
        b[o + 1] = static_cast<std::uint8_t>(v >> 8);
        b[o + 2] = static_cast<std::uint8_t>(v >> 16);
    };
    auto time = [&b](std::size_t o) {
        const std::uint8_t t[6] = {15, 3, 1, 10, 0, 0};
        std::copy(t, t + 6, b.begin() + static_cast<std::ptrdiff_t>(o));
    };
    switch (model.encoding) {
    case SampleEncoding::K63:
        put24(1, imageSize);
        put24(4, position);
        b[8] = 60;
        time(14);
        break;
    case SampleEncoding::Photoprobe:
        put24(1, imageSize);
        put24(4, position);
        b[8] = 60;
        time(10);
        break;
    case SampleEncoding::Segmented:
        b[1] = 1; // one segment
        put24(3, imageSize);
        break;
    case SampleEncoding::B:
        put24(1, imageSize);
        b[4] = 1; // humidity recorded
        b[9] = 60;
        time(15);
        break;
    case SampleEncoding::QX:
        put24(1, imageSize);
        put24(4, position);
        b[9] = 60;
        time(19);
        break;
    }
    return b;
}

} // namespace qdl::testing
