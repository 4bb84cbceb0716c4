/*
 * ValueText resolves a channel's unit and the model's display rule once, then turns base values
 * into readings and into ASCII texts. Read and Format share DisplayState, so both mark a value
 * with "OL" or "----" in the same way.
 */
#include "valuetext.h"

#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qdl {

namespace {

// FormatValue's "%.2f".
char* FixedTwo(double v, char* out, char* last) {
    return FormatFixed(v, kValueDecimals, out, last);
}

} // namespace

ValueText::ValueText(const CDataloggerDoc& doc, int channel) : m_doc(doc) {
    // A channel outside the record's range keeps an empty unit, and neither illuminance flag is
    // set.
    if (channel >= 0 && channel < kRecordChannels)
        m_unit = doc.UnitInUse(channel);
    const ModelInfo* model = doc.Model();
    // Without a known model, the Plain rule applies and no marker is ever chosen.
    m_rule = model ? model->displayRule : DisplayRule::Plain;
    m_lux = m_unit == u"Lux";
    m_footCandle = m_unit == u"FC";
}

ReadingState ValueText::DisplayState(double value, double converted) const {
    return DisplayStateOf(m_rule, value, converted, m_lux, m_footCandle, m_doc.m_resolution);
}

Reading ValueText::Read(double base) const {
    const double v = m_doc.ConvertUnit(base, m_unit);
    ReadingState state = DisplayState(base, v);
    // Only a reading the rule leaves valid is checked for NaN or infinity; Overload and Dashes
    // keep their own state.
    if (state == ReadingState::Valid && !std::isfinite(v))
        state = ReadingState::Invalid;
    return {state, v, base};
}

std::size_t ValueText::Format(double value, char* out) const {
    const double v = m_doc.ConvertUnit(value, m_unit);
    if (const ReadingState state = DisplayState(value, v); state != ReadingState::Valid) {
        const char* word = WordsOf(state).shown;
        const std::size_t n = std::strlen(word);
        std::memcpy(out, word, n);
        return n;
    }
    // Illuminance above 1000 in the shown unit is written in thousands with a 'k': 12345.6 becomes
    // "12.35k".
    const bool kilo = m_rule == DisplayRule::Illuminance && v > 1000;
    // The last byte of the buffer stays free for the 'k'.
    char* const end = FixedTwo(kilo ? v / 1000 : v, out, out + kMaxLength - 1);
    if (!end) {
        // Too long for the buffer (only absurd magnitudes): the general formatter, cut.
        const QByteArray text = m_doc.FormatValue(value, m_unit).toLatin1();
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(text.size()), kMaxLength);
        std::memcpy(out, text.constData(), n);
        return n;
    }
    char* p = end;
    if (kilo)
        *p++ = 'k';
    return static_cast<std::size_t>(p - out);
}

} // namespace qdl
