#include "storedstatistics.h"

#include "dataloggerdoc.h"
#include "modelcatalogue.h"

#include <bit>

namespace qdl {

namespace {

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

} // namespace

NoReadingFigures SegmentNoReadingFigures(const CDataloggerDoc& doc) {
    // The starting values and the average without readings of the download's statistics.
    const StatisticsRule& rule = StatisticsRuleOf(doc.Model());
    return {rule.maxStart, rule.minStart, rule.noAverage, rule.average == CountedReadings::Every};
}

NoReadingFigures DatasetNoReadingFigures(const CDataloggerDoc& doc) {
    if (KeepsDatasetStatistics(doc))
        return SegmentNoReadingFigures(doc);
    return {0.0f, 0.0f, 0.0f, false};
}

bool KeepsDatasetStatistics(const CDataloggerDoc& doc) {
    const ModelInfo* model = doc.Model();
    return doc.m_segments.size() == 1 && !(model && model->encoding == SampleEncoding::Segmented);
}

StoredFigures ToStored(const ChannelStatistics& stats, const NoReadingFigures& none) {
    StoredFigures out;
    out.average = stats.average.value_or(none.noAverage);
    const Extremes e = stats.extremes.value_or(Extremes{none.maxStart, 0, none.minStart, 0});
    out.max = e.max;
    out.maxIndex = e.maxIndex;
    out.min = e.min;
    out.minIndex = e.minIndex;
    return out;
}

ChannelStatistics FromStored(const StoredFigures& figures, const NoReadingFigures& none,
                             std::uint64_t samples) {
    ChannelStatistics out;
    const bool noReading = SameBits(figures.max, none.maxStart) &&
                           SameBits(figures.min, none.minStart) && figures.maxIndex == 0 &&
                           figures.minIndex == 0;
    if (!noReading)
        out.extremes =
            CountedExtremes(figures.max, figures.maxIndex, figures.min, figures.minIndex);
    // An average equal to the one without readings is a real average where readings
    // counted toward it; writing it back gives the same bytes either way.
    const bool noAverage = !out.extremes && SameBits(figures.average, none.noAverage) &&
                           (!none.averagesEveryReading || samples == 0);
    if (!noAverage)
        out.average = figures.average;
    return out;
}

} // namespace qdl
