// What one emulated logger holds: its identity, the settings it was last given and the
// shape of its recorded memory. Everything the emulator answers is derived from this.
#pragma once

#include "localtime.h"
#include "modelcatalogue.h"

#include <QString>
#include <array>
#include <cstdint>

namespace qdl::sim {

// W2 and W4 state no capacity: their memory is taken as 64 KiB of segment headers and
// readings (about 68 s to download at 9600 bit/s).
inline constexpr std::uint32_t kSegmentedMemoryBytes = 65536;

// The 24-bit image size and memory position fields bound every memory.
inline constexpr std::uint32_t kMax24Bit = 0xFFFFFF;

struct LoggerConfig {
    QString modelCode = QStringLiteral("590QX");
    QString serialNumber = QStringLiteral("00001");

    // Memory. sampleCount counts all segments together and is cut to the capacity.
    std::uint32_t sampleCount = 1000;
    std::uint32_t seed = 1;
    bool empty = false;     // image size 0
    bool recording = false; // status requests get the "logger is recording" answer
    int segments = 3;       // W2/W4: recording runs in the memory
    // Samples the ring has moved past (K63, PHOTOPROBE, 590QX, V7260): the header's
    // memory position is this times the sample size, and the data starts this many
    // intervals after the stored start time.
    std::uint32_t memoryPosition = 0;

    // 590QX/V7260: a thermocouple unplugged for a stretch of the recording; those samples
    // of that channel (0 or 1) read as an open thermocouple. channel -1: none.
    struct UnpluggedProbe {
        int channel = -1;
        std::uint32_t firstSample = 0;
        std::uint32_t sampleCount = 0;
        bool Covers(int c, std::uint32_t i) const {
            return c == channel && i >= firstSample && i - firstSample < sampleCount;
        }
    } unplugged;

    // Block size announced in the status answer; 0 takes the model's default.
    std::uint16_t blockSize = 0;

    // Settings (what a settings frame writes).
    DateTime start{2015, 6, 30, 8, 0, 0}; // start time stored in the header
    std::uint16_t interval = 60;          // seconds; W2/W4 keep one per segment instead
    int dateFormat = 0;
    std::array<std::uint8_t, kMaxChannels> unitIndex{};
    std::array<std::array<bool, 2>, 2> alarmEnabled{};       // [channel][0 low, 1 high]
    std::array<std::array<std::int16_t, 2>, 2> alarmLimit{}; // [channel][0 low, 1 high]
    bool recordHumidity = true;                              // 590B
    int rangeCode = 2; // PHOTOPROBE: 0..3 for 0.1, 1, 10, 100 lux per count
    // Stored only: the logger keeps them but nothing it answers shows them.
    bool overwriteWhenFull = false;
    bool autoPowerOff = false;
    bool autoStart = false;
    int ledFlashCycle = 0;
    std::uint16_t alarmDelaySeconds = 0;
};

// The block size a model announces unless told otherwise. The 590 family serves 2048
// bytes because the raw fetch tool always asks for 2048-byte blocks; the 9600 bit/s
// thermocouple loggers use 256 so a block takes about a quarter second on the line.
std::uint16_t DefaultBlockSize(const ModelInfo& model);

// Samples the memory holds with this configuration (segment headers included for W2/W4).
std::uint32_t CapacityOf(const ModelInfo& model, const LoggerConfig& config);

// Bytes of one sample with the channels this configuration records.
int SampleBytes(const ModelInfo& model, const LoggerConfig& config);

// Channels recorded with this configuration.
int RecordedChannels(const ModelInfo& model, const LoggerConfig& config);

} // namespace qdl::sim

namespace qdl::sim {

// The memory position in samples as the header can carry it (0 for the models without
// one; cut so that position times sample size fits 24 bits).
std::uint32_t EffectiveMemoryPosition(const ModelInfo& model, const LoggerConfig& config);

} // namespace qdl::sim
