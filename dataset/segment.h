// One segment of a recording as a value: how many samples, how far apart, when it began,
// and per channel the statistics a download worked out for it.
#pragma once

#include "localtime.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qdl {

inline constexpr int kRecordChannels = 5;

// A segment's start as the record stores it (full year, then the calendar fields).
struct SegmentStart {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    DateTime ToDateTime() const { return {year, month, day, hour, minute, second}; }
    static SegmentStart From(const DateTime& t) {
        return {static_cast<std::uint16_t>(t.year),  static_cast<std::uint8_t>(t.month),
                static_cast<std::uint8_t>(t.day),    static_cast<std::uint8_t>(t.hour),
                static_cast<std::uint8_t>(t.minute), static_cast<std::uint8_t>(t.second)};
    }
    bool operator==(const SegmentStart&) const = default;
};

// A channel's highest and lowest counted reading, each with the global index of the
// first sample that read it.
struct Extremes {
    float max = 0;
    std::uint32_t maxIndex = 0;
    float min = 0;
    std::uint32_t minIndex = 0;
    bool operator==(const Extremes&) const = default;
};

// Which readings count toward the extremes and toward the average differs per model (a
// W2/W4 reading outside the sensor's range is averaged but is no extreme), so each is
// empty on its own when no reading counted toward it.
struct ChannelStatistics {
    std::optional<Extremes> extremes;
    std::optional<float> average;
    bool operator==(const ChannelStatistics&) const = default;
};

// The extremes an accumulator leaves: it starts with its maximum below its minimum, so
// they stay that way (or compare false, for NaN) only when no reading counted.
inline std::optional<Extremes> CountedExtremes(float max, std::uint32_t maxIndex, float min,
                                               std::uint32_t minIndex) {
    if (!(max >= min))
        return std::nullopt;
    return Extremes{max, maxIndex, min, minIndex};
}

struct Segment {
    std::uint32_t sampleCount = 0;
    std::uint32_t interval = 0; // seconds between samples
    SegmentStart start;
    std::array<ChannelStatistics, kRecordChannels> channels{};
    bool operator==(const Segment&) const = default;
};

} // namespace qdl
