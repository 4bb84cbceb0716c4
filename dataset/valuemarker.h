// Which readings the model shows as "OL" or "----" instead of a number: one rule for the
// document's value texts and the exports' fast formatter.
#pragma once

#include "displaylimits.h"
#include "modelcatalogue.h"

namespace qdl {

enum class ValueMarker { None, Dashes, Overload };

// value in the base unit; converted the same in the unit shown (lux or foot-candles say
// which illuminance limit applies); resolution the dataset's illuminance step.
inline ValueMarker MarkerOf(DisplayRule rule, double value, double converted, bool lux,
                            bool footCandle, double resolution) {
    switch (rule) {
    case DisplayRule::Illuminance:
        if ((lux && converted / resolution > display::kLuxOverload) ||
            (footCandle && converted / resolution > display::kFootCandleOverload))
            return ValueMarker::Overload;
        break;
    case DisplayRule::Thermocouple:
        if (value >= display::kThermocoupleHigh || value <= display::kThermocoupleLow)
            return ValueMarker::Dashes;
        break;
    case DisplayRule::QX:
        if (value <= display::kQxOpen)
            return ValueMarker::Dashes;
        break;
    case DisplayRule::Plain:
        break;
    }
    return ValueMarker::None;
}

} // namespace qdl
