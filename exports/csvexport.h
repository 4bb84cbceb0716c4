// A comma-separated export for today's tools: UTF-8, one header line, every sample of every
// segment (no blocks, no limit), ISO 8601 local times with their UTC offset, values in the
// unit in use as plain numbers. Each channel has a value column and a state column: a
// reading the program shows as "OL" has an empty value and the state "overload", one shown
// as "----" an empty value and the state "invalid"; a measured value leaves the state empty.
#pragma once

#include "datafile.h"

#include <QString>
#include <optional>

class QIODevice;

namespace qdl {

// onlySegment: that segment alone (0-based); every segment without it. byteOrderMark
// starts the text with the UTF-8 byte-order mark, by which spreadsheet programs tell UTF-8
// from their locale's 8-bit encoding.
FileResult WriteCsvExport(const CDataloggerDoc& doc, QIODevice& out,
                          std::optional<std::uint32_t> onlySegment = std::nullopt,
                          bool byteOrderMark = false);

// A field quoted when it holds a comma, a quote or a line break (RFC 4180).
QString CsvField(const QString& text);

} // namespace qdl
