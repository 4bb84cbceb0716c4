// The list as tab-separated 8-bit text: a title line, then one line per record, every cell
// followed by a tab and every line ended by CR LF.
#pragma once

#include "fetchrecords.h"

#include <QByteArray>
#include <QString>
#include <ctime>

namespace qdl::fetch {

// "%d-%d-%d %d-%d.xls" of a local time (year, month, day, hour, minute).
QString DefaultExportName(std::time_t now);

// The whole export of the first rowCount rows of the list.
QByteArray ExportText(const FetchList& list, int rowCount);

struct ExportResult {
    bool ok = false;
    QString message; // why the file could not be written
};

// Writes the export to path through a temporary file in the same folder that replaces the
// file only once it is complete, so a failure never leaves a half-written export.
ExportResult WriteExport(const FetchList& list, int rowCount, const QString& path);

} // namespace qdl::fetch
