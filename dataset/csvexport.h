// A comma-separated export for today's tools: UTF-8, one header line, every sample of every
// segment (no blocks, no limit), ISO 8601 local times, values in the unit in use.
#pragma once

#include "datafile.h"

#include <QString>

class QIODevice;

namespace qdl {

FileResult WriteCsvExport(const CDataloggerDoc& doc, QIODevice& out);

// A field quoted when it holds a comma, a quote or a line break (RFC 4180).
QString CsvField(const QString& text);

} // namespace qdl
