/*
 * Turns the hexadecimal text of a fetch into batches of 8-byte records and formats their cells
 * only when the list asks for them. BuildBatch decodes whole records and sets the batch's start
 * and interval from the header, using now and 1 second when those look unusable. FetchList keeps
 * batches newest first and finds a row by walking the batches in order.
 */
#include "fetchrecords.h"

namespace qdl::fetch {

QStringList ColumnTitles() {
    return {QStringLiteral("ID"),  QStringLiteral("Data Time"), QStringLiteral("TK1"),
            QStringLiteral("TK2"), QStringLiteral("TEMP."),     QStringLiteral("RH")};
}

int ColumnWidth(int column) {
    switch (column) {
    case kColId:
        return 70;
    case kColTime:
        return 200;
    default:
        return 80;
    }
}

// Hour 0 and minute 0 fail this check as well, so a header starting at midnight or on the hour
// falls back to now.
std::time_t StartTimeOf(const FetchHeader& h, std::time_t now) {
    const bool plausible = h.month >= 1 && h.month <= 12 && h.day >= 1 && h.day <= 31 &&
                           h.hour >= 1 && h.hour <= 24 && h.minute >= 1 && h.minute <= 60;
    if (!plausible)
        return now;
    std::tm tm{};
    // tm_year counts from 1900 and the header's year from 2000: header year 5 becomes tm_year 105.
    tm.tm_year = h.year + 100;
    tm.tm_mon = h.month - 1;
    tm.tm_mday = h.day;
    tm.tm_hour = h.hour; // 24 and 60 roll over into the next day or hour
    tm.tm_min = h.minute;
    tm.tm_sec = h.second;
    // -1 lets mktime decide whether daylight saving applies at that local time.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime returns -1 for a time it cannot represent; now is used then.
    return t == static_cast<std::time_t>(-1) ? now : t;
}

int IntervalOf(const FetchHeader& h) {
    const int interval = h.interval;
    // An interval of 0 would stamp every record with the start time. 43201 seconds lies above the
    // 43200 limit and also becomes 1.
    return interval == 0 || interval > kMaxIntervalSeconds ? 1 : interval;
}

QString FormatLocalTime(std::time_t t) {
    std::tm tm{};
    // An empty cell stands for a time localtime_r cannot convert.
    if (!localtime_r(&t, &tm))
        return {};
    // Fields are not zero-padded, so 9:05:02 shows as 9:5:2.
    return QString::asprintf("%d-%d-%d %d:%d:%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                             tm.tm_hour, tm.tm_min, tm.tm_sec);
}

QString FormatTenths(std::uint16_t raw, bool sentinel) {
    if (sentinel && raw == kOpenThermocouple)
        return QStringLiteral("----");
    // raw is unsigned, so the text is never negative: raw 253 gives "25.3".
    return QString::asprintf("%.1f", raw / 10.0);
}

std::uint16_t FetchBatch::Raw(int record, int field) const {
    const std::size_t at =
        static_cast<std::size_t>(record) * kRecordBytes + static_cast<std::size_t>(field) * 2;
    // The low byte comes first. Record 2, field 3 starts at byte 22, and the bytes 0x2C 0x01 give
    // 300, shown as 30.0.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

QString FetchBatch::Cell(int t, int column) const {
    switch (column) {
    case kColId:
        return QString::number(t + 1);
    case kColTime:
        // Record t is taken t intervals after the start: t 3 at an interval of 60 is start plus
        // 180 seconds.
        return FormatLocalTime(start + static_cast<std::time_t>(t) * interval);
    case kColTk1:
        // TK1 is field 1 and TK2 is field 0, because a record holds TK2 first. Only these two
        // columns show the open-thermocouple dashes.
        return FormatTenths(Raw(t, 1), true);
    case kColTk2:
        return FormatTenths(Raw(t, 0), true);
    case kColTemp:
        return FormatTenths(Raw(t, 2), false);
    case kColRh:
        return FormatTenths(Raw(t, 3), false);
    default:
        return {};
    }
}

FetchBatch BuildBatch(std::string_view hexText, const FetchHeader& header, std::time_t now) {
    FetchBatch batch;
    batch.start = StartTimeOf(header, now);
    batch.interval = IntervalOf(header);
    // A trailing partial record is dropped: 40 characters give 2 records, and the last 8
    // characters are ignored.
    const std::size_t records = hexText.size() / (2 * kRecordBytes);
    batch.bytes.resize(records * kRecordBytes);
    for (std::size_t i = 0; i < batch.bytes.size(); ++i)
        batch.bytes[i] = HexByte(hexText, i);
    return batch;
}

void FetchList::Prepend(FetchBatch batch) {
    // An empty batch is not added, so each batch in the list has at least one row.
    if (batch.RecordCount() == 0)
        return;
    m_rows += batch.RecordCount();
    // The newest batch goes to the front, so row 0 now belongs to it.
    m_batches.push_front(std::move(batch));
}

QString FetchList::Cell(int row, int column) const {
    if (row < 0)
        return {};
    // With batches of 100 and 50 rows, row 120 passes the first batch (row becomes 20) and is
    // record 20 of the second.
    for (const FetchBatch& b : m_batches) {
        if (row < b.RecordCount())
            return b.Cell(row, column);
        row -= b.RecordCount();
    }
    // A row past the last batch gives an empty cell.
    return {};
}

} // namespace qdl::fetch
