// The CSV export in the form spreadsheet programs read without their import dialog: the
// UTF-8 byte-order mark (else they take the text for their locale's 8-bit encoding, and
// "°C" breaks) and local times as "2015-06-30 08:00:00" without the UTC offset, which
// they recognise as dates (with the offset they keep the text). Otherwise the CSV export
// itself: the same columns, numbers and states. Scripts keep the default form, whose
// times stay distinct when daylight saving ends.
#pragma once

#include "datafile.h"

#include <cstdint>
#include <optional>

class QIODevice;

namespace qdl {

FileResult WriteSpreadsheetCsv(const CDataloggerDoc& doc, QIODevice& out,
                               std::optional<std::uint32_t> onlySegment = std::nullopt);

} // namespace qdl
