// The records of one fetch and the list the tool shows them in. A record is 8 bytes: four
// unsigned little-endian tenths, TK2 first, then TK1, the air temperature and the
// humidity. Rows are formatted when asked for; nothing per row is kept beside the bytes.
#pragma once

#include "fetchprotocol.h"

#include <QString>
#include <QStringList>

#include <ctime>
#include <deque>
#include <vector>

namespace qdl::fetch {

enum Column { kColId, kColTime, kColTk1, kColTk2, kColTemp, kColRh, kColumnCount };

// The open-thermocouple reading, shown as "----" under TK1 and TK2.
inline constexpr std::uint16_t kOpenThermocouple = 0xF448;

// The list's column titles and widths in pixels.
QStringList ColumnTitles();
int ColumnWidth(int column);

// The first record's time: the header's start when its date looks plausible (month 1 to
// 12, day 1 to 31, hour 1 to 24, minute 1 to 60), otherwise now.
std::time_t StartTimeOf(const FetchHeader& header, std::time_t now);
// The longest interval a logger is set to: 12 hours.
inline constexpr int kMaxIntervalSeconds = 12 * 3600;
// Seconds between records: the header's interval, or 1 for 0 or above 12 hours.
int IntervalOf(const FetchHeader& header);

// "%d-%d-%d %d:%d:%d" of a local time.
QString FormatLocalTime(std::time_t t);
// A value in tenths as "%.1f", or "----" for the sentinel where sentinel is true.
QString FormatTenths(std::uint16_t raw, bool sentinel);

// The records placed in the list by one list build.
struct FetchBatch {
    std::time_t start = 0;
    int interval = 1;
    std::vector<std::uint8_t> bytes; // a whole number of records

    int RecordCount() const { return static_cast<int>(bytes.size() / kRecordBytes); }
    std::uint16_t Raw(int record, int field) const;
    // The cell of record t (0-based) in a column.
    QString Cell(int t, int column) const;
};

// Builds a batch from the hexadecimal text: one record per 16 characters.
FetchBatch BuildBatch(std::string_view hexText, const FetchHeader& header, std::time_t now);

// The list: the newest batch on top, earlier ones moved down below it.
class FetchList {
public:
    void Prepend(FetchBatch batch);
    int RowCount() const { return m_rows; }
    QString Cell(int row, int column) const;

private:
    std::deque<FetchBatch> m_batches;
    int m_rows = 0;
};

} // namespace qdl::fetch
