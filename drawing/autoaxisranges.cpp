#include "autoaxisranges.h"

#include "dataloggerdoc.h"
#include "valuetext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qdl {

namespace {

// The lowest and highest reading of channel c in segment s, in the unit in use. Readings
// shown "OL" are no measurement: an overload would squeeze the rest of the curve into a
// flat line, so they stay out (the graph draws them at its edge). Lowest above highest
// when the channel has no reading to range over.
std::pair<double, double> AxisExtremes(const CDataloggerDoc& doc, std::uint32_t s, int c) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const QString& unit = doc.UnitInUse(c);
    const ValueText text(doc, c);
    const std::optional<Extremes>& counted = doc.Statistics(s, c).extremes;
    if (!counted)
        return {kNone, -kNone};
    if (!text.IsOverload(counted->max))
        return {doc.ConvertUnit(counted->min, unit), doc.ConvertUnit(counted->max, unit)};
    const auto stride = static_cast<std::size_t>(std::max(doc.ChannelCount(), 1));
    const std::uint64_t end =
        std::min<std::uint64_t>(doc.SegmentEnd(s), doc.m_values.size() / stride);
    double lo = kNone;
    double hi = -lo;
    for (std::uint64_t i = doc.SegmentFirst(s); i < end; ++i) {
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

AxisRanges AutoAxisRanges(const CDataloggerDoc& doc, std::uint32_t s) {
    AxisRanges out;
    const int channels = std::min(doc.ChannelCount(), kRecordChannels);
    if (channels == 0 || s >= doc.m_segments.size()) {
        // Nothing to range over: the fallback of a segment without valid data.
        out.min[0] = -300;
        out.max[0] = 2000;
        return out;
    }
    int onAxis0 = 0;
    for (int c = 0; c < channels; ++c)
        if (doc.m_axisOf[c] == 0)
            ++onAxis0;

    auto range = [&](int from, int to, int axis) {
        auto [lo, hi] = AxisExtremes(doc, s, from);
        for (int c = from + 1; c < to; ++c) {
            const auto [clo, chi] = AxisExtremes(doc, s, c);
            hi = std::max(hi, chi);
            lo = std::min(lo, clo);
        }
        if (lo <= hi) {
            double margin = hi == lo ? std::fabs(lo / 3) : (hi - lo) / 3;
            if (margin <= 0.00001)
                margin = 0.1;
            out.min[axis] = lo - margin;
            out.max[axis] = hi + margin;
        } else {
            out.min[axis] = -300;
            out.max[axis] = 2000;
        }
    };

    // A dataset whose channels are all on axis 1 still ranges axis 0 over channel 0.
    range(0, std::max(onAxis0, 1), 0);
    if (onAxis0 < channels)
        range(onAxis0, channels, 1);
    return out;
}

} // namespace qdl
