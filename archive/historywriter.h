// A logger's history as text, written row by row as the index gives it: CSV with the
// columns of the CSV export (Segment, No., Time, each channel's value and state; segment
// and number are those of the download a sample comes from), or one JSON object per line.
#pragma once

#include "archiveindex.h"
#include "archiverows.h"

#include <QString>
#include <vector>

class QIODevice;

namespace qdl::archive {

class HistoryWriter {
public:
    enum class Format { Csv, JsonLines };
    HistoryWriter(QIODevice& out, Format format, std::vector<HistoryChannel> channels);

    bool Header();
    bool Row(const SampleRow& row);

    // ISO 8601 local time with its offset from UTC ("2015-03-01T11:40:00+01:00").
    static QString LocalIsoTime(std::int64_t utcSeconds);

private:
    QByteArray TimeText(std::int64_t utc);

    QIODevice& m_out;
    Format m_format;
    std::vector<HistoryChannel> m_channels;
    QByteArray m_line;
    // The UTC offset holds for a whole hour of samples: looked up once per hour.
    std::int64_t m_hour = std::numeric_limits<std::int64_t>::min();
    int m_offset = 0;
};

} // namespace qdl::archive
