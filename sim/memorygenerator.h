// Generates a model's memory image from a seed: plausible readings with daily cycles,
// noise and the odd open-circuit or overloaded reading, laid out as the model stores them.
#pragma once

#include "loggerconfig.h"
#include "memorytruth.h"

#include <cstdint>
#include <vector>

namespace qdl::sim {

// A W2/W4 thermocouple that is not connected. The raw value is a signed 16-bit count of
// tenths, so the out-of-range code -32768 (-3276.8 degrees) marks an open circuit: it lies
// below -1000, where the dataset shows "----" and leaves it out of the segment extremes.
inline constexpr std::int16_t kOpenThermocouple = -32768;
// The 590 family marks an open thermocouple with -300.0 degrees (0xF448).
inline constexpr std::int16_t kOpen590Thermocouple = -3000;
// An overloaded illuminance reading: the full-scale 24-bit count.
inline constexpr std::uint32_t kIlluminanceOverload = 0xFFFFFF;

struct GeneratedMemory {
    std::vector<std::uint8_t> image;
    MemoryTruth truth;
};

// The memory for the configuration (its sample count cut to the capacity). The same
// configuration always gives the same bytes.
GeneratedMemory GenerateMemory(const ModelInfo& model, const LoggerConfig& config);

} // namespace qdl::sim
