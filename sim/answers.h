// The fixed answers of a logger and its header answer, laid out per model.
#pragma once

#include "loggerconfig.h"
#include "memorytruth.h"

#include <cstdint>
#include <vector>

namespace qdl::sim {

// 0xF2, header length, block size low byte, block size high byte.
std::vector<std::uint8_t> StatusAnswer(std::uint8_t headerLength, std::uint16_t blockSize);
// The logger is recording and will not hand out its memory.
std::vector<std::uint8_t> RecordingAnswer();
// A settings frame was taken. Only the first byte carries meaning.
std::vector<std::uint8_t> SettingsAcknowledgement();

// The model's header answer (first byte 0xF3) for a memory of imageSize bytes holding
// segmentCount runs, with the settings of config.
std::vector<std::uint8_t> HeaderAnswer(const ModelInfo& model, const LoggerConfig& config,
                                       std::uint32_t imageSize, std::uint16_t segmentCount);

} // namespace qdl::sim
