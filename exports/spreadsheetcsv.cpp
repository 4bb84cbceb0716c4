#include "spreadsheetcsv.h"

#include "csvexport.h"

#include <QBuffer>

namespace qdl {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "2015-06-30T08:00:00" at the start of field (then an offset or nothing).
bool IsIsoLocalTime(QByteArrayView field) {
    static constexpr char kPattern[] = "dddd-dd-ddTdd:dd:dd";
    if (field.size() < qsizetype(sizeof kPattern - 1))
        return false;
    for (std::size_t i = 0; i + 1 < sizeof kPattern; ++i)
        if (kPattern[i] == 'd' ? !IsDigit(field[i]) : field[i] != kPattern[i])
            return false;
    return true;
}

} // namespace

FileResult WriteSpreadsheetCsv(const CDataloggerDoc& doc, QIODevice& out,
                               std::optional<std::uint32_t> onlySegment) {
    // The CSV export's own text, its time column rewritten: one writer of columns and
    // numbers for both forms.
    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    if (FileResult r = WriteCsvExport(doc, csv, onlySegment, true); !r.ok)
        return r;
    const QByteArray& text = csv.data();
    QByteArray result;
    result.reserve(text.size());
    qsizetype start = 0;
    bool header = true;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        const QByteArrayView line(text.constData() + start, end - start);
        start = end;
        // A sample's line: segment, number, time; the header line is kept as it is.
        const qsizetype first = header ? -1 : line.indexOf(',');
        const qsizetype second = first < 0 ? -1 : line.sliced(first + 1).indexOf(',');
        header = false;
        if (second < 0) {
            result += line;
            continue;
        }
        const qsizetype timeAt = first + 1 + second + 1;
        qsizetype timeEnd = line.sliced(timeAt).indexOf(',');
        timeEnd = timeEnd < 0 ? line.size() : timeAt + timeEnd;
        const QByteArrayView time = line.sliced(timeAt, timeEnd - timeAt);
        if (!IsIsoLocalTime(time)) {
            result += line;
            continue;
        }
        result += line.first(timeAt);
        result += time.first(10);
        result += ' ';
        result += time.sliced(11, 8);
        result += line.sliced(timeEnd);
    }
    if (out.write(result) != result.size())
        return FileResult::Failure(FileStatus::IoError, out.errorString());
    return FileResult::Success();
}

} // namespace qdl
