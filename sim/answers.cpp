/*
 * Builds the byte answers a simulated logger sends. The status, recording and acknowledgement
 * answers are four bytes each. The header answer is laid out per sample encoding, with size,
 * memory position, flag bits, interval, alarm limits and start time at model-specific offsets.
 * Multi-byte fields are little-endian and written into a buffer already sized for the model.
 */
#include "answers.h"

#include "headerdecoder.h"

#include <algorithm>

namespace qdl::sim {
namespace {

// Low byte first: 0x1234 at o gives 0x34 then 0x12.
void Put16(std::vector<std::uint8_t>& b, std::size_t o, std::uint16_t v) {
    b[o] = static_cast<std::uint8_t>(v);
    b[o + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Keeps the low three bytes, so HeaderAnswer clamps to kMax24Bit first: 0x0A0B0C gives 0C 0B 0A.
void Put24(std::vector<std::uint8_t>& b, std::size_t o, std::uint32_t v) {
    for (std::size_t i = 0; i < 3; ++i)
        b[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The year goes as its offset from 2000, and every field takes one byte.
void PutTime(std::vector<std::uint8_t>& b, std::size_t o, const DateTime& t) {
    const int fields[6] = {t.year - 2000, t.month, t.day, t.hour, t.minute, t.second};
    for (std::size_t i = 0; i < 6; ++i)
        b[o + i] = static_cast<std::uint8_t>(fields[i]);
}

std::uint8_t Bit(bool on, int bit) {
    return static_cast<std::uint8_t>(on ? 1u << bit : 0u);
}

// Alarm switches of the 590 family: channel 0 low, high, channel 1 low, high.
std::uint8_t AlarmBits(const LoggerConfig& c) {
    return Bit(c.alarmEnabled[0][0], 0) | Bit(c.alarmEnabled[0][1], 1) |
           Bit(c.alarmEnabled[1][0], 2) | Bit(c.alarmEnabled[1][1], 3);
}

// Negative limits go out as their two's-complement pattern: -5 gives 0xFFFB.
std::uint16_t U16(std::int16_t v) {
    return static_cast<std::uint16_t>(v);
}

} // namespace

std::vector<std::uint8_t> StatusAnswer(std::uint8_t headerLength, std::uint16_t blockSize) {
    return {0xF2, headerLength, static_cast<std::uint8_t>(blockSize),
            static_cast<std::uint8_t>(blockSize >> 8)};
}

std::vector<std::uint8_t> RecordingAnswer() {
    return {0xEA, 0, 0, 0};
}

std::vector<std::uint8_t> SettingsAcknowledgement() {
    return {0x1E, 0, 0, 0};
}

std::vector<std::uint8_t> HeaderAnswer(const ModelInfo& model, const LoggerConfig& c,
                                       std::uint32_t imageSize, std::uint16_t segmentCount) {
    // The buffer is zero-filled, so bytes a layout leaves unwritten stay 0.
    std::vector<std::uint8_t> b(HeaderAnswerLength(model), 0);
    b[0] = 0xF3;
    const std::uint32_t size = std::min(imageSize, kMax24Bit);
    // This is a byte offset: 100 samples at 2 bytes per sample give 200.
    const std::uint32_t position =
        EffectiveMemoryPosition(model, c) * static_cast<std::uint32_t>(model.bytesPerSample);
    const std::uint8_t dateFormat = static_cast<std::uint8_t>(c.dateFormat & 3);
    switch (model.encoding) {
    case SampleEncoding::K63:
        Put24(b, 1, size);
        Put24(b, 4, position);
        // Date format sits in bits 0-1 and the channel-0 low and high alarm switches in bits 2 and
        // 3. Bit 6 is set when channel 1 has a nonzero unit. The limits follow with high first,
        // then low.
        b[7] = dateFormat | Bit(c.alarmEnabled[0][0], 2) | Bit(c.alarmEnabled[0][1], 3) |
               Bit(c.unitIndex[1] != 0, 6);
        Put16(b, 8, c.interval);
        Put16(b, 10, U16(c.alarmLimit[0][1]));
        Put16(b, 12, U16(c.alarmLimit[0][0]));
        PutTime(b, 14, c.start);
        break;
    case SampleEncoding::Photoprobe:
        Put24(b, 1, size);
        Put24(b, 4, position);
        // The unit flag is bit 3, the date format bits 4-5 and the range code bits 6-7.
        b[7] = static_cast<std::uint8_t>(Bit(c.unitIndex[0] != 0, 3) | (dateFormat << 4) |
                                         ((c.rangeCode & 3) << 6));
        Put16(b, 8, c.interval);
        PutTime(b, 10, c.start);
        break;
    case SampleEncoding::Segmented:
        // The segmented layout has no position, limits or start time, only the count, size and
        // unit.
        Put16(b, 1, segmentCount);
        Put24(b, 3, size);
        b[6] = c.unitIndex[0];
        break;
    case SampleEncoding::B:
        Put24(b, 1, size);
        b[4] = c.recordHumidity ? 1 : 0;
        b[7] = dateFormat | Bit(c.unitIndex[0] != 0, 2);
        b[8] = AlarmBits(c);
        Put16(b, 9, c.interval);
        // Each limit keeps only its low byte, in the order channel 0 low, high, then channel 1
        // low, high.
        b[11] = static_cast<std::uint8_t>(c.alarmLimit[0][0]);
        b[12] = static_cast<std::uint8_t>(c.alarmLimit[0][1]);
        b[13] = static_cast<std::uint8_t>(c.alarmLimit[1][0]);
        b[14] = static_cast<std::uint8_t>(c.alarmLimit[1][1]);
        PutTime(b, 15, c.start);
        break;
    case SampleEncoding::QX:
        Put24(b, 1, size);
        Put24(b, 4, position);
        b[7] = dateFormat | Bit(c.unitIndex[0] != 0, 2);
        b[8] = AlarmBits(c);
        Put16(b, 9, c.interval);
        // Here every limit takes 16 bits, in the same channel order, and the start time follows at
        // 19.
        Put16(b, 11, U16(c.alarmLimit[0][0]));
        Put16(b, 13, U16(c.alarmLimit[0][1]));
        Put16(b, 15, U16(c.alarmLimit[1][0]));
        Put16(b, 17, U16(c.alarmLimit[1][1]));
        PutTime(b, 19, c.start);
        break;
    }
    return b;
}

} // namespace qdl::sim
