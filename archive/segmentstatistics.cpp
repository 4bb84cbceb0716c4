#include "segmentstatistics.h"

#include "displaylimits.h"
#include "modelcatalogue.h"

#include <algorithm>

namespace qdl {

namespace {

// What a download counts, per model family: the starting extremes, whether a reading
// enters the extremes and the average, and the average of a channel without readings.
struct StatisticsRule {
    float maxStart = -1000.0f;
    float minStart = 5000000.0f;
    bool sumsEveryReading = true; // the average is over all readings, valid or not
    float noAverage = 0.0f;
    SampleEncoding encoding = SampleEncoding::B;

    bool CountsForExtremes(float v) const {
        switch (encoding) {
        case SampleEncoding::QX:
            return v > static_cast<float>(display::kQxOpen);
        case SampleEncoding::Segmented:
            return display::InThermocoupleRange(v);
        default:
            return true;
        }
    }
};

StatisticsRule RuleOf(const CDataloggerDoc& doc) {
    StatisticsRule rule;
    const ModelInfo* model = FindModel(ModelCodeOf(doc.m_instrumentName));
    if (!model)
        return rule; // an unknown model: every reading is a measurement
    rule.encoding = model->encoding;
    switch (model->encoding) {
    case SampleEncoding::QX:
        // An open thermocouple is no temperature: out of the extremes and the average.
        rule.sumsEveryReading = false;
        rule.noAverage = static_cast<float>(display::kQxOpen);
        break;
    case SampleEncoding::Segmented:
        rule.minStart = 20000.0f;
        break;
    default:
        break;
    }
    return rule;
}

} // namespace

void ComputeSegmentStatistics(CDataloggerDoc& doc, std::uint32_t segment) {
    const int channels = std::min(doc.ChannelCount(), kRecordChannels);
    if (segment >= doc.m_segments.size())
        return;
    const StatisticsRule rule = RuleOf(doc);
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
        // The sum in single precision and in sample order, as the download adds it, so
        // an uncut segment gets back the very same figures.
        for (std::uint64_t g = first; g < end; ++g) {
            const float v = doc.Value(static_cast<std::size_t>(g), c);
            const bool valid = rule.CountsForExtremes(v);
            if (valid) {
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
            if (valid || rule.sumsEveryReading) {
                sum += v;
                ++counted;
            }
        }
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
    doc.m_statistics = {};
    const ModelInfo* model = FindModel(ModelCodeOf(doc.m_instrumentName));
    const bool segmentedModel = model && model->encoding == SampleEncoding::Segmented;
    if (segments != 1 || segmentedModel)
        return;
    for (int c = 0; c < std::min(doc.ChannelCount(), kRecordChannels); ++c)
        doc.m_statistics[c] = doc.m_segments[0].channels[c];
}

} // namespace qdl
