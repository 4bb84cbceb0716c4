/*
 * Implements the record's sizing, the mapping between global sample indices and segments, unit
 * conversion and value text, and the header and graph settings a download fills in. Samples sit in
 * one array of rows. Segments carry their own counts, which the index lookups sum in order.
 */
#include "dataloggerdoc.h"

#include "instrumentid.h"
#include "modelcatalogue.h"
#include "numbertext.h"
#include "readingstate.h"
#include "valuetext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace qdl {

// The model is derived from the name, so the two never disagree.
void CDataloggerDoc::SetInstrument(QString name) {
    const ModelInfo* model = InstrumentId::Parse(name).Model();
    SetInstrument(std::move(name), model);
}

void CDataloggerDoc::AllocateArrays() {
    const std::size_t n = SampleCount();
    const std::size_t c = static_cast<std::size_t>(ChannelCount());
    // Sized, not cleared: every filler writes each sample (and a refill reuses the memory).
    m_values.resize(n * c);
    m_segments.assign(SegmentCount(), Segment{});
}

void CDataloggerDoc::ReleaseArrays() {
    m_values = {};
    m_segments = {};
    // The counts are zeroed so the header's sizes agree with the empty arrays.
    m_header.setSampleCount(0);
    m_header.setSegmentCount(0);
}

std::uint64_t CDataloggerDoc::SegmentFirst(std::uint32_t segment) const {
    // The counts of the earlier segments are summed. With counts 100, 50 and 30, segment 2 starts
    // at 150, and an index past the last segment gives the total.
    std::uint64_t first = 0;
    for (std::uint32_t k = 0; k < segment && k < m_segments.size(); ++k)
        first += m_segments[k].sampleCount;
    return first;
}

std::uint32_t CDataloggerDoc::SegmentOf(std::uint64_t globalIndex) const {
    // Running end positions are compared: index 120 passes the first end of 100 and falls before
    // 150, so it is in segment 1.
    std::uint64_t end = 0;
    for (std::uint32_t s = 0; s < m_segments.size(); ++s) {
        end += m_segments[s].sampleCount;
        if (globalIndex < end)
            return s;
    }
    return static_cast<std::uint32_t>(m_segments.size());
}

namespace {

// Cuts toward zero to a 32-bit integer, as the display's truncation does.
double Trunc32(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return v; // out of range (or NaN): leave it rather than invoke undefined conversion
    return static_cast<double>(static_cast<std::int32_t>(v));
}

} // namespace

double CDataloggerDoc::ConvertUnit(double value, QStringView unit) const {
    // The °F case works like this: 20 °C becomes 68. Kelvin adds 273.2.
    if (unit == u"\u00B0F")
        return value * 9.0 / 5.0 + 32.0;
    if (unit == u"K")
        return value + 273.2;
    if (unit == u"FC") {
        // Lux becomes foot-candles, then is truncated to the logger's resolution. At 0.1, 1000 lux
        // gives 92.936, shown as 92.9. Other resolutions keep the full value.
        value = value / 10.76;
        if (m_resolution <= 0.2f)
            value = Trunc32(value * 10.0) / 10.0;
        else if (m_resolution == 1.0f)
            value = Trunc32(value);
        else if (m_resolution == 10.0f)
            value = Trunc32(value / 10.0) * 10.0;
        else if (m_resolution == 100.0f)
            value = Trunc32(value / 100.0) * 100.0;
    }
    return value;
}

QString CDataloggerDoc::FormatValue(double value, QStringView unit) const {
    const double v = ConvertUnit(value, unit);
    QString text = FixedText(v, 2);
    const ModelInfo* model = Model();
    const DisplayRule rule = model ? model->displayRule : DisplayRule::Plain;
    // The state is judged from both the raw and the converted value. Any state other than Valid
    // replaces the number with its word.
    const ReadingState state =
        DisplayStateOf(rule, value, v, unit == u"Lux", unit == u"FC", m_resolution);
    if (state != ReadingState::Valid)
        return QLatin1StringView(WordsOf(state).shown);
    // Illuminance above 1000 is shown in thousands: 2500 becomes "2.50k".
    if (rule == DisplayRule::Illuminance && v > 1000)
        text = FixedText(v / 1000, 2) + u'k';
    return text;
}

std::uint8_t CDataloggerDoc::AxisCount() const {
    const int channels = std::min(ChannelCount(), kRecordChannels);
    // A record without segments always reports one axis.
    if (m_segments.empty())
        return 1;
    for (int c = 0; c < channels; ++c)
        if (m_axisOf[c] != 0)
            return 2;
    return 1;
}

void CDataloggerDoc::HeaderFromFirstSegment() {
    if (m_segments.empty())
        return;
    const Segment& first = m_segments.front();
    m_header.setInterval(static_cast<std::uint16_t>(
        std::min<std::uint32_t>(first.interval, std::numeric_limits<std::uint16_t>::max())));
    m_header.setStartYear(first.start.year);
    m_header.setStartMonth(first.start.month);
    m_header.setStartDay(first.start.day);
    m_header.setStartHour(first.start.hour);
    m_header.setStartMinute(first.start.minute);
    m_header.setStartSecond(first.start.second);
}

void CDataloggerDoc::SetDownloadGraphDefaults() {
    const ModelInfo* model = Model();
    for (int c = 0; c < kRecordChannels; ++c) {
        m_showDataLine[c] = 1;
        m_showHighAlarmLine[c] = 0;
        m_showLowAlarmLine[c] = 0;
        m_markPoints[c] = 1;
        // The axis comes from the model's table, or the left axis (0) when the model is unknown.
        m_axisOf[c] = model ? model->graphAxisOf[c] : 0;
    }
    m_backgroundColour = Rgb(200, 200, 200);
    m_gridColour = Rgb(255, 255, 255);
    m_channelColour[0] = Rgb(255, 0, 0);
    m_channelColour[1] = Rgb(0, 85, 0);
    m_channelColour[2] = Rgb(0, 0, 255);
    m_channelColour[3] = Rgb(0, 0, 0);
    m_showHorizontalAxis = 1;
    m_showVerticalAxis = 1;
}

} // namespace qdl
