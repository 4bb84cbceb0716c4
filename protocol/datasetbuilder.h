// Fills a dataset from a downloaded memory image.
#pragma once

#include "dataloggerdoc.h"
#include "instrumentrecord.h"
#include "loggerheader.h"

#include <QStringList>
#include <cstdint>
#include <span>

namespace qdl {

// Builds the dataset in doc from the image of the record's logger and the decoded header.
// Never reads past the image and never stores more samples or segments than the header
// announces; the stored header's counts are those actually built. Returns the texts of
// the segment list, one per segment (start time in the header's date format).
QStringList BuildDataset(CDataloggerDoc& doc, const InstrumentRecord& record,
                         const LoggerHeader& header, std::span<const std::uint8_t> image,
                         float rangeFactor);

} // namespace qdl
