// Helpers for the emulator tests: frames as the program builds them, and the main
// program's download exchange run directly against the emulator core.
#pragma once

#include "headerdecoder.h"
#include "instrumentrecord.h"
#include "loggeremulator.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qdl::testing {

// A command frame: the given leading bytes, zero-filled to the model's frame length.
std::vector<std::uint8_t> Frame(const ModelInfo& model, std::initializer_list<std::uint8_t> head);
std::vector<std::uint8_t> StatusRequest(const ModelInfo& model);
std::vector<std::uint8_t> BlockRequest(const ModelInfo& model, int block, bool last);
// Everything an answer puts on the line, in order.
std::vector<std::uint8_t> Joined(const sim::Reply& reply);

struct Download {
    std::vector<std::uint8_t> statusAnswer; // the 4-byte answer
    std::vector<std::uint8_t> header;       // the header answer
    DecodedHeader decoded;
    InstrumentRecord record;
    std::vector<std::uint8_t> image;
    std::vector<int> blocks; // requested, in order
};

// Status request, header decoding and every block as the main program asks for them.
Download RunDownload(sim::LoggerEmulator& emulator,
                     const QString& serial = QStringLiteral("00001"));

} // namespace qdl::testing
