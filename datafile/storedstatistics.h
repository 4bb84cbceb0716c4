// How the data file holds statistics: figures throughout, so where no reading counted it
// holds the values a download starts from. These turn them into empty statistics and back.
#pragma once

#include "segment.h"

#include <cstdint>

namespace qdl {

class CDataloggerDoc;

// One channel's statistics in the data file's order.
struct StoredFigures {
    float average = 0;
    float max = 0;
    std::uint32_t maxIndex = 0;
    float min = 0;
    std::uint32_t minIndex = 0;
};

// What stands in the file for a statistic without a reading.
struct NoReadingFigures {
    float maxStart = -1000.0f;
    float minStart = 5000000.0f;
    float noAverage = 0.0f;
    // The average is over every reading (so it is empty only for a segment without
    // samples), not only over those that count toward the extremes.
    bool averagesEveryReading = true;
};

// The figures of doc's model, for its segments and for dataset-wide statistics that are
// kept; zeros for dataset-wide statistics that are not.
NoReadingFigures SegmentNoReadingFigures(const CDataloggerDoc& doc);
NoReadingFigures DatasetNoReadingFigures(const CDataloggerDoc& doc);

// Dataset-wide statistics are kept for a single-segment dataset of a single-segment model
// only; elsewhere a download leaves them zero.
bool KeepsDatasetStatistics(const CDataloggerDoc& doc);

StoredFigures ToStored(const ChannelStatistics& stats, const NoReadingFigures& none);
// samples: how many samples the statistics are over.
ChannelStatistics FromStored(const StoredFigures& figures, const NoReadingFigures& none,
                             std::uint64_t samples);

} // namespace qdl
