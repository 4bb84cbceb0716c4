#include "fetchexport.h"

#include "atomicfile.h"

namespace qdl::fetch {

namespace {

void AppendLine(QByteArray& out, const QStringList& cells) {
    for (const QString& cell : cells) {
        out += cell.toLatin1();
        out += '\t';
    }
    out += "\r\n";
}

} // namespace

QString DefaultExportName(std::time_t now) {
    std::tm tm{};
    localtime_r(&now, &tm);
    return QString::asprintf("%d-%d-%d %d-%d.xls", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                             tm.tm_hour, tm.tm_min);
}

QByteArray ExportText(const FetchList& list, int rowCount) {
    QByteArray out;
    AppendLine(out, {QStringLiteral("ID"), QStringLiteral("DateTime"), QStringLiteral("TK1"),
                     QStringLiteral("TK2"), QStringLiteral("TEMP."), QStringLiteral("RH")});
    rowCount = std::min(rowCount, list.RowCount());
    // About 60 characters a row; one allocation for the whole text.
    out.reserve(out.size() + qsizetype(rowCount) * 64);
    QStringList cells;
    for (int row = 0; row < rowCount; ++row) {
        cells.clear();
        for (int c = 0; c < kColumnCount; ++c)
            cells.append(list.Cell(row, c));
        AppendLine(out, cells);
    }
    return out;
}

ExportResult WriteExport(const FetchList& list, int rowCount, const QString& path) {
    // Through the suite's atomic file: written whole, synced, then renamed over an older
    // export, which a full disk leaves as it was.
    AtomicFile file(path);
    FileResult written = file.Open();
    if (written.ok)
        written = file.Write(ExportText(list, rowCount));
    if (written.ok)
        written = file.Commit();
    return {written.ok, written.message};
}

} // namespace qdl::fetch
