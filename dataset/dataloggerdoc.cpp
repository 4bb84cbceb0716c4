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

void CDataloggerDoc::SetInstrument(QString name) {
    const ModelInfo* model = InstrumentId::Parse(name).Model();
    SetInstrument(std::move(name), model);
}

void CDataloggerDoc::AllocateArrays() {
    const std::size_t n = SampleCount();
    const std::size_t s = SegmentCount();
    const std::size_t c = static_cast<std::size_t>(ChannelCount());
    // Sized, not cleared: every filler writes each sample (and a refill reuses the memory).
    m_values.resize(n * c);
    m_segSampleCount.assign(s, 0);
    m_segInterval.assign(s, 0);
    m_segYear.assign(s, 0);
    for (auto* v : {&m_segMonth, &m_segDay, &m_segHour, &m_segMinute, &m_segSecond})
        v->assign(s, 0);
    for (auto* v : {&m_segMax, &m_segMin, &m_segAvg})
        v->assign(s * kRecordChannels, 0.0f);
    for (auto* v : {&m_segMaxIndex, &m_segMinIndex})
        v->assign(s * kRecordChannels, 0);
}

void CDataloggerDoc::ReleaseArrays() {
    m_values = {};
    m_segSampleCount = {};
    m_segInterval = {};
    m_segYear = {};
    for (auto* v : {&m_segMonth, &m_segDay, &m_segHour, &m_segMinute, &m_segSecond})
        *v = {};
    for (auto* v : {&m_segMax, &m_segMin, &m_segAvg})
        *v = {};
    for (auto* v : {&m_segMaxIndex, &m_segMinIndex})
        *v = {};
    m_header.setSampleCount(0);
    m_header.setSegmentCount(0);
}

std::uint64_t CDataloggerDoc::SegmentFirst(std::uint32_t segment) const {
    std::uint64_t first = 0;
    for (std::uint32_t k = 0; k < segment && k < m_segSampleCount.size(); ++k)
        first += m_segSampleCount[k];
    return first;
}

std::uint32_t CDataloggerDoc::SegmentOf(std::uint64_t globalIndex) const {
    std::uint64_t end = 0;
    for (std::uint32_t s = 0; s < m_segSampleCount.size(); ++s) {
        end += m_segSampleCount[s];
        if (globalIndex < end)
            return s;
    }
    return static_cast<std::uint32_t>(m_segSampleCount.size());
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
    if (unit == u"\u00B0F")
        return value * 9.0 / 5.0 + 32.0;
    if (unit == u"K")
        return value + 273.2;
    if (unit == u"FC") {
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
    const ReadingState state =
        DisplayStateOf(rule, value, v, unit == u"Lux", unit == u"FC", m_resolution);
    if (state != ReadingState::Valid)
        return QLatin1StringView(WordsOf(state).shown);
    if (rule == DisplayRule::Illuminance && v > 1000)
        text = FixedText(v / 1000, 2) + u'k';
    return text;
}

namespace {

// The lowest and highest reading of channel c in segment s, in the unit in use. Readings
// shown "OL" are no measurement: an overload would squeeze the rest of the curve into a
// flat line, so they stay out (the graph draws them at its edge). Lowest above highest
// when the channel has no reading to range over.
std::pair<double, double> AxisExtremes(const CDataloggerDoc& doc, std::size_t s, int c) {
    const std::size_t at = CDataloggerDoc::StatIndex(s, c);
    const QString& unit = doc.UnitInUse(c);
    const ValueText text(doc, c);
    if (!text.IsOverload(doc.m_segMax[at]))
        return {doc.ConvertUnit(doc.m_segMin[at], unit), doc.ConvertUnit(doc.m_segMax[at], unit)};
    const auto stride = static_cast<std::size_t>(std::max(doc.ChannelCount(), 1));
    const auto segment = static_cast<std::uint32_t>(s);
    const std::uint64_t end =
        std::min<std::uint64_t>(doc.SegmentEnd(segment), doc.m_values.size() / stride);
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (std::uint64_t i = doc.SegmentFirst(segment); i < end; ++i) {
        const double v = doc.m_values[static_cast<std::size_t>(i) * stride + c];
        if (text.IsOverload(v) || std::isnan(v))
            continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (lo > hi)
        return {lo, hi};
    return {doc.ConvertUnit(lo, unit), doc.ConvertUnit(hi, unit)};
}

} // namespace

void CDataloggerDoc::ComputeAxisRanges() {
    const int channels = std::min(ChannelCount(), kRecordChannels);
    const std::size_t s = CurrentSegment();
    if (channels == 0 || s >= m_segSampleCount.size() ||
        StatIndex(s, channels - 1) >= m_segMax.size()) {
        // Nothing to range over: the fallback of a segment without valid data.
        m_axisCount = 1;
        m_autoAxisMin[0] = -300;
        m_autoAxisMax[0] = 2000;
        return;
    }
    int onAxis0 = 0;
    for (int c = 0; c < channels; ++c)
        if (m_axisOf[c] == 0)
            ++onAxis0;

    auto range = [&](int from, int to, int axis) {
        auto [lo, hi] = AxisExtremes(*this, s, from);
        for (int c = from + 1; c < to; ++c) {
            const auto [clo, chi] = AxisExtremes(*this, s, c);
            hi = std::max(hi, chi);
            lo = std::min(lo, clo);
        }
        if (lo <= hi) {
            double margin = hi == lo ? std::fabs(lo / 3) : (hi - lo) / 3;
            if (margin <= 0.00001)
                margin = 0.1;
            m_autoAxisMin[axis] = lo - margin;
            m_autoAxisMax[axis] = hi + margin;
        } else {
            m_autoAxisMin[axis] = -300;
            m_autoAxisMax[axis] = 2000;
        }
    };

    // A dataset whose channels are all on axis 1 still ranges axis 0 over channel 0.
    range(0, std::max(onAxis0, 1), 0);
    if (onAxis0 < channels) {
        m_axisCount = 2;
        range(onAxis0, channels, 1);
    } else {
        m_axisCount = 1;
    }
}

void CDataloggerDoc::HeaderFromFirstSegment() {
    if (m_segInterval.empty())
        return;
    m_header.setInterval(static_cast<std::uint16_t>(
        std::min<std::uint32_t>(m_segInterval[0], std::numeric_limits<std::uint16_t>::max())));
    m_header.setStartYear(m_segYear[0]);
    m_header.setStartMonth(m_segMonth[0]);
    m_header.setStartDay(m_segDay[0]);
    m_header.setStartHour(m_segHour[0]);
    m_header.setStartMinute(m_segMinute[0]);
    m_header.setStartSecond(m_segSecond[0]);
}

void CDataloggerDoc::SetDownloadGraphDefaults() {
    const ModelInfo* model = Model();
    for (int c = 0; c < kRecordChannels; ++c) {
        m_showDataLine[c] = 1;
        m_showHighAlarmLine[c] = 0;
        m_showLowAlarmLine[c] = 0;
        m_markPoints[c] = 1;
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
