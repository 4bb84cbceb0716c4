#include "archiverows.h"

#include "samplerows.h"

#include <QCryptographicHash>
#include <type_traits>
#include <vector>

namespace qdl::archive {

namespace {

template <typename T> void AddBytes(QCryptographicHash& hash, const std::vector<T>& v) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(v.data()),
                                static_cast<qsizetype>(v.size() * sizeof(T))));
}

// One field of every segment, in segment order, as the hash has always taken it: the
// field's bytes of all segments together.
template <typename Field>
void AddSegmentField(QCryptographicHash& hash, const std::vector<Segment>& segments, Field field) {
    using T = std::remove_cvref_t<decltype(field(segments.front()))>;
    std::vector<T> values;
    values.reserve(segments.size());
    for (const Segment& segment : segments)
        values.push_back(field(segment));
    AddBytes(hash, values);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

} // namespace

QString ContentHash(const CDataloggerDoc& doc) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto header = doc.m_header.bytes();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(header.data()),
                                static_cast<qsizetype>(header.size())));
    const std::vector<Segment>& segments = doc.m_segments;
    AddSegmentField(hash, segments, [](const Segment& s) { return s.sampleCount; });
    AddSegmentField(hash, segments, [](const Segment& s) { return s.interval; });
    AddSegmentField(hash, segments, [](const Segment& s) { return s.start.year; });
    AddSegmentField(hash, segments, [](const Segment& s) { return s.start.month; });
    AddSegmentField(hash, segments, [](const Segment& s) { return s.start.day; });
    AddSegmentField(hash, segments, [](const Segment& s) { return s.start.hour; });
    AddSegmentField(hash, segments, [](const Segment& s) { return s.start.minute; });
    AddSegmentField(hash, segments, [](const Segment& s) { return s.start.second; });
    AddBytes(hash, doc.m_values);
    return QString::fromLatin1(hash.result().toHex());
}

std::int64_t UtcSeconds(const DateTime& local, long utcOffset) {
    return DaysFromCivil(local.year, static_cast<unsigned>(local.month),
                         static_cast<unsigned>(local.day)) *
               86400 +
           local.hour * 3600 + local.minute * 60 + local.second - utcOffset;
}

bool ForEachSampleRow(const CDataloggerDoc& doc, const std::function<bool(const SampleRow&)>& row) {
    SampleRows rows(doc);
    SampleRow r;
    while (rows.Next(r))
        if (!row(r))
            return false;
    return true;
}

} // namespace qdl::archive
