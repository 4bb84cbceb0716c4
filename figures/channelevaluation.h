// The figures a recording is signed off with, per channel of a segment: the average of
// the readings that count, the mean kinetic temperature of a temperature channel, and how
// long and how often the readings lay beyond an enabled alarm limit. A reading counts when
// it is shown as a number (not as "OL" or "----").
#pragma once

#include "alarmexcursions.h"
#include "dataloggerdoc.h"
#include "meankinetictemperature.h"

#include <cstdint>
#include <optional>

namespace qdl {

struct AlarmEvaluation {
    bool highEnabled = false;
    bool lowEnabled = false;
    int highLimit = 0; // as configured, in the channel's unit (signed)
    int lowLimit = 0;
    std::uint32_t interval = 0; // seconds each reading beyond a limit stands for
    std::uint64_t readingsAbove = 0;
    std::uint64_t readingsBelow = 0;
    std::uint64_t excursions = 0;
    std::optional<Excursion> longest; // first is the reading's index within the segment

    std::uint64_t SecondsAbove() const { return readingsAbove * interval; }
    std::uint64_t SecondsBelow() const { return readingsBelow * interval; }
    std::uint64_t LongestSeconds() const { return longest ? longest->count * interval : 0; }
    bool WithinLimits() const { return excursions == 0; }
};

struct ChannelEvaluation {
    std::uint64_t counted = 0;     // readings that count
    std::optional<double> average; // of the counted readings, base unit
    bool temperature = false;      // the unit in use is a temperature
    // In the unit in use; only for temperature units with a counted reading.
    std::optional<double> meanKinetic;
    std::optional<AlarmEvaluation> alarm; // when an alarm of the channel is enabled
};

// One pass over the segment's readings of the channel. activationOverR is dH/R in kelvin.
ChannelEvaluation EvaluateChannel(const CDataloggerDoc& doc, std::uint32_t segment, int channel,
                                  double activationOverR = kDefaultActivationOverR);

} // namespace qdl
