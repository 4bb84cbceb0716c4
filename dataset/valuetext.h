// The text of a sample value for the exports, at the speed they need: FormatValue's exact
// result (unit conversion, "%.2f", and the model's "OL", "k" and "----" rules) without a
// QString per value. The unit and the model are resolved once per channel.
#pragma once

#include "dataloggerdoc.h"
#include "modelcatalogue.h"
#include "valuemarker.h"

#include <cstddef>
#include <optional>

namespace qdl {

// The decimals FormatValue shows every value with ("%.2f").
inline constexpr int kValueDecimals = 2;

class ValueText {
public:
    static constexpr std::size_t kMaxLength = 64;

    ValueText(const CDataloggerDoc& doc, int channel);

    // FormatValue(value, unit in use) as ASCII into out (kMaxLength chars); returns its length.
    std::size_t Format(double value, char* out) const;
    // ConvertUnit(value, unit in use), or nothing where FormatValue shows "----" or "OL".
    std::optional<double> Number(double value) const;
    // Whether FormatValue shows "OL" for the value (else a missing Number is "----").
    bool IsOverload(double value) const;
    // Whether any value can show "OL": only the illuminance units of an illuminance model.
    bool CanOverload() const {
        return m_rule == DisplayRule::Illuminance && (m_lux || m_footCandle);
    }

private:
    ValueMarker MarkerOf(double value, double converted) const;

    const CDataloggerDoc& m_doc;
    QString m_unit;
    DisplayRule m_rule = DisplayRule::Plain;
    bool m_lux = false;
    bool m_footCandle = false;
};

} // namespace qdl
