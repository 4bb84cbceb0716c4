// The JSON that show prints for scripts: numbers as numbers, each value in the unit in use
// and in its base unit, times in ISO 8601 with their UTC offset, channels by the index the
// configure options take and by name, and "OL" or "----" as a state beside a null value.
#pragma once

#include "dataloggerdoc.h"

#include <QJsonObject>
#include <cstdint>

class QIODevice;

namespace qdl {

// The summary of segments first .. last - 1 (0-based) and the dataset's identity.
QJsonObject DatasetJson(const CDataloggerDoc& doc, std::uint32_t first, std::uint32_t last);

// Every sample of a segment as one JSON object per line; false when writing failed.
bool WriteSampleLines(const CDataloggerDoc& doc, std::uint32_t segment, QIODevice& out);

} // namespace qdl
