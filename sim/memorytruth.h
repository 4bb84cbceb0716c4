// What a generated memory holds, in the terms a downloaded dataset uses: segments with
// their start and interval, and every value in base units exactly as decoded from the
// raw readings. End-to-end tests compare a downloaded dataset with this.
#pragma once

#include "localtime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qdl::sim {

struct TruthSegment {
    DateTime start;             // time of the segment's first sample
    std::uint16_t interval = 0; // seconds
    std::uint32_t sampleCount = 0;
};

struct MemoryTruth {
    int channelCount = 0;
    std::uint32_t sampleCount = 0;      // all segments together
    std::vector<TruthSegment> segments; // empty when the memory is empty
    std::vector<float> values;          // sampleCount x channelCount, row by row
    std::uint32_t specialReadings = 0;  // open-circuit or overloaded readings stored

    float Value(std::size_t sample, int channel) const {
        return values[sample * static_cast<std::size_t>(channelCount) +
                      static_cast<std::size_t>(channel)];
    }
};

} // namespace qdl::sim
