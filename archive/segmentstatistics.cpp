/*
 * The statistics of a segment come from one pass over its samples per channel. The model's rule
 * gives the starting extremes and which readings count. ComputeAllStatistics runs this for every
 * segment before setting the dataset-wide figures.
 */
#include "segmentstatistics.h"

#include "displaylimits.h"
#include "modelcatalogue.h"

#include <algorithm>

namespace qdl {

void ComputeSegmentStatistics(CDataloggerDoc& doc, std::uint32_t segment) {
    const int channels = std::min(doc.ChannelCount(), kRecordChannels);
    if (segment >= doc.m_segments.size())
        return;
    // The rule a download applies, so an uncut segment gets back the very same figures.
    const StatisticsRule& rule = StatisticsRuleOf(doc.Model());
    const DisplayRule shown = doc.Model() ? doc.Model()->displayRule : DisplayRule::Plain;
    // With CountedReadings::Every each reading counts; otherwise the model's display rule decides,
    // Plain without a model.
    const auto counts = [shown](CountedReadings which, float v) {
        return which == CountedReadings::Every || display::Measures(shown, v);
    };
    // At least 1 so the division below is never by zero. End is capped to the whole sample groups
    // m_values holds; for example, 10 values over 4 channels give 2.
    const auto stride = static_cast<std::uint64_t>(std::max(channels, 1));
    const std::uint64_t first = doc.SegmentFirst(segment);
    const std::uint64_t end =
        std::min<std::uint64_t>(doc.SegmentEnd(segment), doc.m_values.size() / stride);
    for (int c = 0; c < channels; ++c) {
        float max = rule.maxStart;
        float min = rule.minStart;
        float sum = 0.0f;
        std::uint32_t counted = 0;
        std::uint32_t maxIndex = 0;
        std::uint32_t minIndex = 0;
        // The sum in single precision and in sample order, as the download adds it.
        for (std::uint64_t g = first; g < end; ++g) {
            const float v = doc.Value(static_cast<std::size_t>(g), c);
            if (counts(rule.extremes, v)) {
                // Strict comparisons: the first of equal extremes keeps its index.
                if (v > max) {
                    max = v;
                    maxIndex = static_cast<std::uint32_t>(g);
                }
                if (v < min) {
                    min = v;
                    minIndex = static_cast<std::uint32_t>(g);
                }
            }
            if (counts(rule.average, v)) {
                sum += v;
                ++counted;
            }
        }
        // Without counted readings the extremes keep the rule's start values with index 0 and the
        // average is empty.
        ChannelStatistics& stats = doc.m_segments[segment].channels[c];
        stats.extremes = CountedExtremes(max, maxIndex, min, minIndex);
        stats.average =
            counted ? std::optional<float>(sum / static_cast<float>(counted)) : std::nullopt;
    }
}

void ComputeAllStatistics(CDataloggerDoc& doc) {
    const auto segments = static_cast<std::uint32_t>(doc.m_segments.size());
    for (std::uint32_t s = 0; s < segments; ++s)
        ComputeSegmentStatistics(doc, s);
    // Cleared first, so a dataset of several segments or a segmented model keeps zero figures.
    doc.m_statistics = {};
    const ModelInfo* model = doc.Model();
    const bool segmentedModel = model && model->encoding == SampleEncoding::Segmented;
    if (segments != 1 || segmentedModel)
        return;
    for (int c = 0; c < std::min(doc.ChannelCount(), kRecordChannels); ++c)
        doc.m_statistics[c] = doc.m_segments[0].channels[c];
}

} // namespace qdl
