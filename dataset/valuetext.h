// One channel's readings as every writer takes them: a sample's state, its value in the
// unit in use and in the base unit (Read), and its text (Format: FormatValue's exact result,
// unit conversion, "%.2f", and the model's "OL", "k" and "----" rules, without a QString
// per value). The unit and the model are resolved once per channel.
#pragma once

#include "dataloggerdoc.h"
#include "modelcatalogue.h"
#include "readingstate.h"

#include <cstddef>
#include <optional>

namespace qdl {

// The decimals FormatValue shows every value with ("%.2f").
inline constexpr int kValueDecimals = 2;

struct Reading {
    ReadingState state = ReadingState::Invalid;
    double shown = 0; // in the unit in use
    double base = 0;  // as stored

    bool IsValid() const { return state == ReadingState::Valid; }
    // The value in the unit in use, only for a valid reading.
    std::optional<double> Number() const {
        return IsValid() ? std::optional<double>(shown) : std::nullopt;
    }
};

class ValueText {
public:
    static constexpr std::size_t kMaxLength = 64;

    ValueText(const CDataloggerDoc& doc, int channel);

    // A value in the base unit as a reading: the display rule's state, and a value that is
    // no finite number is no reading either (Invalid) wherever the texts show it.
    Reading Read(double base) const;
    // FormatValue(value, unit in use) as ASCII into out (kMaxLength chars); returns its length.
    std::size_t Format(double value, char* out) const;
    bool IsOverload(double base) const { return Read(base).state == ReadingState::Overload; }
    // Whether any value can show "OL": only the illuminance units of an illuminance model.
    bool CanOverload() const {
        return m_rule == DisplayRule::Illuminance && (m_lux || m_footCandle);
    }

private:
    ReadingState DisplayState(double value, double converted) const;

    const CDataloggerDoc& m_doc;
    QString m_unit;
    DisplayRule m_rule = DisplayRule::Plain;
    bool m_lux = false;
    bool m_footCandle = false;
};

} // namespace qdl
