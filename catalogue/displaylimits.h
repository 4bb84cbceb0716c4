// The limits beyond which a reading is shown as "OL" or "----" instead of a number, by
// the model's display rule (DisplayRule), kept in one place for every text and statistic.
#pragma once

#include "modelcatalogue.h"

namespace qdl::display {

// Thermocouple loggers (W2, W4): open or faulty thermocouples read at or above the upper
// limit, or at or below the lower one.
inline constexpr double kThermocoupleHigh = 5000;
inline constexpr double kThermocoupleLow = -1000;
// The 590QX family: an open thermocouple reads at or below this.
inline constexpr double kQxOpen = -300;
// Illuminance: above this many resolution steps the reading is an overload ("OL").
inline constexpr double kLuxOverload = 4000;
inline constexpr double kFootCandleOverload = 400;

// A thermocouple reading inside the sensor's range (false for NaN).
constexpr bool InThermocoupleRange(double value) {
    return value > kThermocoupleLow && value < kThermocoupleHigh;
}

// Whether a reading in the base unit measures something under the rule: the statistics
// count it where the model's rule says CountedReadings::Measured. Under the thermocouple
// rules it is the complement of the "----" shown, and NaN measures nothing there; an
// overload ("OL") depends on the unit shown and is a measurement here.
constexpr bool Measures(DisplayRule rule, double value) {
    switch (rule) {
    case DisplayRule::Thermocouple:
        return InThermocoupleRange(value);
    case DisplayRule::QX:
        return value > kQxOpen;
    case DisplayRule::Plain:
    case DisplayRule::Illuminance:
        break;
    }
    return true;
}

} // namespace qdl::display
