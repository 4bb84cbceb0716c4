// The statistics of one segment worked out again from its samples, by the same rules a
// download applies (which readings count depends on the model): for a dataset whose
// segments were cut or put together after the download.
#pragma once

#include "dataloggerdoc.h"

#include <cstdint>

namespace qdl {

// Sets the maximum, minimum, average and the global indices of the extremes of every
// channel of segment in doc (its channel statistics). A segment past the last is left.
void ComputeSegmentStatistics(CDataloggerDoc& doc, std::uint32_t segment);

// Every segment's statistics, and the dataset-wide figures: those of segment 0 when the
// dataset is one segment of a single-segment model, otherwise zero (as a download leaves
// them for the segmented models).
void ComputeAllStatistics(CDataloggerDoc& doc);

} // namespace qdl
