// Decoding of a logger's header answer (first byte 0xF3) into the 48-byte logger header,
// the memory image size and the first block to request.
#pragma once

#include "instrumentrecord.h"
#include "loggerheader.h"

#include <cstdint>
#include <span>

namespace qdl {

enum class DecodeStatus {
    Ok,
    NoData,       // the logger reports an empty memory
    TooShort,     // the answer is shorter than its model's header layout
    UnknownModel, // the record's model is not in the catalogue
    BadIndex,     // a field that picks from a table names no entry of it
};

struct DecodedHeader {
    DecodeStatus status = DecodeStatus::UnknownModel;
    LoggerHeader header;
    std::uint32_t imageSize = 0;
    std::uint16_t firstBlock = 0;
    float rangeFactor = 1.0f;      // illuminance lux per count
    std::uint32_t firstSample = 0; // F: samples the logger skips (memory position / sample size)
};

// Number of answer bytes the model's header layout reads.
std::size_t HeaderAnswerLength(const ModelInfo& model);

// Decodes the answer for the record's model. On Ok, the record's unit indexes and alarm
// flags are updated from the header. blockSize is the one the status answer announced.
DecodedHeader DecodeHeader(std::span<const std::uint8_t> answer, InstrumentRecord& record,
                           std::uint16_t blockSize);

} // namespace qdl
