// What a reading is: a measured value, an overload ("OL") or no reading at all ("----"),
// and the words each writer uses for it, from one table.
#pragma once

#include "displaylimits.h"
#include "modelcatalogue.h"

#include <array>
#include <cstddef>

namespace qdl {

// The numbers are the ones the archive's index stores.
enum class ReadingState : int { Valid = 0, Overload = 1, Invalid = 2 };

struct ReadingWords {
    ReadingState state;
    const char* shown; // what the texts, tables and list show instead of a number
    const char* name;  // the state in the exports' state columns and fields
};

inline constexpr std::array<ReadingWords, 3> kReadingWords = {{
    {ReadingState::Valid, "", "valid"},
    {ReadingState::Overload, "OL", "overload"},
    {ReadingState::Invalid, "----", "invalid"},
}};

constexpr const ReadingWords& WordsOf(ReadingState state) {
    return kReadingWords[static_cast<std::size_t>(state)];
}
static_assert(WordsOf(ReadingState::Overload).state == ReadingState::Overload &&
              WordsOf(ReadingState::Invalid).state == ReadingState::Invalid);

// The state the model's display rule gives a reading: value in the base unit, converted the
// same in the unit shown (lux or foot-candles say which illuminance limit applies),
// resolution the dataset's illuminance step.
inline ReadingState DisplayStateOf(DisplayRule rule, double value, double converted, bool lux,
                                   bool footCandle, double resolution) {
    switch (rule) {
    case DisplayRule::Illuminance:
        if ((lux && converted / resolution > display::kLuxOverload) ||
            (footCandle && converted / resolution > display::kFootCandleOverload))
            return ReadingState::Overload;
        break;
    case DisplayRule::Thermocouple:
        if (value >= display::kThermocoupleHigh || value <= display::kThermocoupleLow)
            return ReadingState::Invalid;
        break;
    case DisplayRule::QX:
        if (value <= display::kQxOpen)
            return ReadingState::Invalid;
        break;
    case DisplayRule::Plain:
        break;
    }
    return ReadingState::Valid;
}

} // namespace qdl
