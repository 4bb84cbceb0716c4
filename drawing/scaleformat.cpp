/*
 * Holds the scale format dialog's logic without widgets. FromDocument reads the current time
 * window, axis ends and units into a ScaleFormat. The dialog then edits it, with SelectUnit
 * keeping temperature channels together and ClampedTimeText tidying time fields. Apply checks the
 * result with SpanOf and the axis test before writing any of it into the document and the graph
 * state.
 */
#include "scaleformat.h"

#include "dataloggerdoc.h"
#include "statistictexts.h"

#include <algorithm>
#include <cmath>

namespace qdl::scale {

double ThreeDecimals(double v) {
    // Half a thousandth is added away from zero, then the value is truncated. For example, 0.1236
    // becomes 0.1241, then 124, giving 0.124, and 0.12349 gives 0.123.
    const double shifted = v >= 0 ? v + 0.0005 : v - 0.0005;
    const double t = std::trunc(shifted * 1000);
    // Far beyond any axis: the value as it is rather than a wrapped integer.
    if (!(std::fabs(t) < 9.0e15))
        return v;
    return t / 1000;
}

QString ClampedTimeText(const QString& text, int max, bool* ok) {
    // An empty text counts as not all digits.
    bool digits = !text.isEmpty() &&
                  std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    if (ok)
        *ok = digits;
    if (!digits)
        return text;
    bool fits = false;
    int v = text.toInt(&fits);
    // Overflow (toInt fails) and values over max both become max. The result is written as two
    // digits: 7 gives "07", and 75 with max 59 gives "59".
    if (!fits || v > max)
        v = max;
    return QString::asprintf("%d%d", v / 10, v % 10);
}

ScaleFormat ScaleFormat::FromDocument(const CDataloggerDoc& doc, const GraphState& g) {
    ScaleFormat f;
    // The graph's sample numbers are 1-based. Subtracting one, clamped at 0, gives the index
    // SampleDateTime takes. start or end keeps its default when no time is found.
    if (const auto t =
            SampleDateTime(doc, static_cast<std::uint64_t>(std::max(g.m_firstSample - 1, 0))))
        f.start = *t;
    if (const auto t =
            SampleDateTime(doc, static_cast<std::uint64_t>(std::max(g.m_lastSample - 1, 0))))
        f.end = *t;
    // Only the axes the document has are filled, at most two; the others keep 0.
    for (int a = 0; a < doc.AxisCount() && a < 2; ++a) {
        f.customMin[a] = ThreeDecimals(g.m_axisMin[a]);
        f.customMax[a] = ThreeDecimals(g.m_axisMax[a]);
    }
    f.unitIndex = doc.m_unitIndex;
    return f;
}

void ScaleFormat::SelectUnit(const CDataloggerDoc& doc, int channel, int index) {
    if (channel < 0 || channel >= kRecordChannels || index < 0 || index >= kRecordUnits)
        return;
    unitIndex[channel] = static_cast<std::uint8_t>(index);
    // A unit that is not a temperature changes only its own channel. A temperature unit's index is
    // copied to every channel whose selected unit is a temperature, this channel's new choice
    // included.
    if (!CDataloggerDoc::IsTemperatureUnit(doc.m_unitName[channel][index]))
        return;
    // Temperature channels list the same units in the same order: they switch together.
    for (int c = 0; c < doc.ChannelCount() && c < kRecordChannels; ++c)
        if (CDataloggerDoc::IsTemperatureUnit(doc.m_unitName[c][unitIndex[c]]))
            unitIndex[c] = static_cast<std::uint8_t>(index);
}

Span SpanOf(const CDataloggerDoc& doc, std::uint32_t s, const DateTime& startTime,
            const DateTime& endTime) {
    // A missing segment, or one without samples, reports no data.
    if (s >= doc.m_segments.size() || doc.m_segments[s].sampleCount == 0)
        return {0, 0, kNoData};
    const DateTime segStart = doc.m_segments[s].start.ToDateTime();
    const auto start = ToTimeT(startTime), end = ToTimeT(endTime), seg0 = ToTimeT(segStart);
    if (!start || !end || !seg0)
        return {0, 0, kNoData};
    // Equal times count as an end before the start.
    if (*start >= *end)
        return {0, 0, kEndBeforeStart};
    const std::int64_t interval = doc.m_segments[s].interval;
    const std::int64_t count = doc.m_segments[s].sampleCount;
    const std::int64_t first = *seg0, last = first + (count - 1) * interval;
    std::int64_t from = *start, to = *end;
    // The request is refused as no data when both ends lie at or before the first sample, or both
    // at or after the last. It is also refused when the window is shorter than one interval, or
    // when it ends less than one interval after the first sample.
    if ((from <= first && to <= first) || (from >= last && to >= last) || from + interval > to ||
        first + interval > to)
        return {0, 0, kNoData};
    from = std::max(from, first);
    to = std::min(to, last);
    // The first sample at or after each end.
    auto at = [&](std::int64_t t) -> std::int64_t {
        if (interval <= 0)
            return 0;
        // This rounds up to the next sample index. With first 1000, interval 60 and 10 samples, a
        // start of 1030 gives (30 + 59) / 60 = 1, and an end of 1200 gives 259 / 60 = 4.
        return std::clamp<std::int64_t>((t - first + interval - 1) / interval, 0, count - 1);
    };
    const auto base = static_cast<std::int64_t>(doc.SegmentFirst(s));
    // Adding the samples of earlier segments plus one gives global 1-based numbers: with base 0
    // the example gives 2 and 5.
    return {static_cast<int>(base + 1 + at(from)), static_cast<int>(base + 1 + at(to)), {}};
}

QString ScaleFormat::Apply(CDataloggerDoc& doc, GraphState& g) const {
    // Every check comes before any change, so a refused OK or a later Cancel leaves the
    // graph as it was.
    Span span;
    if (timeChoice == 1) {
        span = SpanOf(doc, g.m_segment, start, end);
        if (!span.message.isEmpty())
            return span.message;
    }
    // One axis is checked and set unless the document has exactly two.
    const int axes = doc.AxisCount() == 2 ? 2 : 1;
    if (verticalChoice == 1)
        for (int a = 0; a < axes; ++a)
            if (!(customMax[a] > customMin[a]))
                return kMaxNotAboveMin;

    // The checks are done, so the changes follow from here.
    if (timeChoice == 1) {
        g.m_firstSample = span.first;
        g.m_lastSample = span.last;
    } else {
        g.SpanCurrentSegment(doc);
    }
    // The units are written whatever the time and vertical choices, and before ComputeAxisRanges
    // is given the document.
    doc.m_unitIndex = unitIndex;
    if (verticalChoice == 1) {
        for (int a = 0; a < axes; ++a) {
            g.m_axisMin[a] = customMin[a];
            g.m_axisMax[a] = customMax[a];
        }
    } else {
        g.ComputeAxisRanges(doc);
    }
    // The zoom goes back to the full range after every accepted change.
    g.ResetZoom();
    return {};
}

} // namespace qdl::scale
