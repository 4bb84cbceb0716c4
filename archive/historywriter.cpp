/*
 * Each SampleRow becomes one CSV line or one compact JSON object, written to the device at once;
 * false means the write failed. TimeText keeps the UTC offset of the current hour and works out
 * the date by arithmetic, so Qt is asked for an offset only when the hour changes.
 */
#include "historywriter.h"

#include "archiverows.h"
#include "csvexport.h"
#include "localtime.h"
#include "numbertext.h"
#include "sampleclock.h"

#include <QDateTime>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <limits>

namespace qdl::archive {

namespace {

const char* StateName(SampleState s) {
    return WordsOf(s).name;
}

// A null result from FormatShortestFixed leaves the field empty; the buffer fits the fixed form of
// any finite double, whose largest has over 300 digits.
void AppendNumber(QByteArray& line, double v) {
    char text[400];
    if (const char* end = FormatShortestFixed(v, text, text + sizeof text))
        line.append(text, end - text);
}

} // namespace

HistoryWriter::HistoryWriter(QIODevice& out, Format format, std::vector<HistoryChannel> channels)
    : m_out(out), m_format(format), m_channels(std::move(channels)) {}

QString HistoryWriter::LocalIsoTime(std::int64_t utcSeconds) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utcSeconds);
    // Converted to a fixed offset equal to its own, so the ISO text ends with that offset.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray HistoryWriter::TimeText(std::int64_t utc) {
    // Floor division, so an instant before the epoch falls in the hour before: utc -1 gives
    // (-3600)/3600 = -1, not 0. Days below are floored the same way, keeping secs in 0..86399.
    const std::int64_t hour = utc >= 0 ? utc / 3600 : (utc - 3599) / 3600;
    if (hour != m_hour) {
        m_hour = hour;
        m_offset = QDateTime::fromSecsSinceEpoch(hour * 3600).offsetFromUtc();
    }
    const std::int64_t local = utc + m_offset;
    const std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const auto secs = static_cast<int>(local - days * 86400);
    // Civil date from days since the epoch.
    const std::int64_t z = days + 719468;
    // Counted in whole 400-year eras of years that start in March, so the leap day ends the year;
    // January and February therefore belong to the next calendar year, hence y + (m <= 2).
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    DateTime t;
    t.year = static_cast<int>(y);
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = secs / 3600;
    t.minute = secs / 60 % 60;
    t.second = secs % 60;
    char text[48];
    return QByteArray(text, static_cast<qsizetype>(WriteIsoTime(t, m_offset, text)));
}

bool HistoryWriter::Header() {
    // JSON lines have no header line.
    if (m_format != Format::Csv)
        return true;
    QString header = QStringLiteral("Segment,No.,Time");
    // Each channel takes two columns, its value headed "name (unit)" and its state headed "name
    // state".
    for (const HistoryChannel& c : m_channels)
        header += u',' + CsvField(c.name + QStringLiteral(" (") + c.unit + u')') + u',' +
                  CsvField(c.name + QStringLiteral(" state"));
    return m_out.write(header.toUtf8() + "\r\n") >= 0;
}

bool HistoryWriter::Row(const SampleRow& row) {
    // A row holds at most kRecordChannels readings, so further channels are left out.
    const auto channels = std::min<std::size_t>(m_channels.size(), kRecordChannels);
    if (m_format == Format::JsonLines) {
        QJsonArray readings;
        for (std::size_t c = 0; c < channels; ++c) {
            // A channel without a value writes JSON null; its state is named even when Valid.
            const QJsonValue value = row.value[c] ? QJsonValue(*row.value[c]) : QJsonValue();
            readings.append(QJsonObject{{"channel", static_cast<int>(c)},
                                        {"name", m_channels[c].name},
                                        {"unit", m_channels[c].unit},
                                        {"value", value},
                                        {"state", StateName(row.state[c])}});
        }
        const QJsonObject line{{"segment", static_cast<double>(row.segment)},
                               {"sample", static_cast<double>(row.number)},
                               {"time", QString::fromLatin1(TimeText(row.utc))},
                               {"channels", readings}};
        return m_out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n') >= 0;
    }
    // m_line is reused, so its buffer is not allocated again for every row.
    m_line.clear();
    m_line.append(QByteArray::number(row.segment)).append(',');
    m_line.append(QByteArray::number(static_cast<qulonglong>(row.number))).append(',');
    m_line.append(TimeText(row.utc));
    for (std::size_t c = 0; c < channels; ++c) {
        m_line.append(',');
        if (row.value[c])
            AppendNumber(m_line, *row.value[c]);
        m_line.append(',');
        // A Valid state leaves the state column empty; only other states are named.
        if (row.state[c] != SampleState::Valid)
            m_line.append(StateName(row.state[c]));
    }
    m_line.append("\r\n");
    return m_out.write(m_line) >= 0;
}

} // namespace qdl::archive
