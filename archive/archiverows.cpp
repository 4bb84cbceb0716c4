#include "archiverows.h"

#include "sampleclock.h"
#include "valuetext.h"

#include <QCryptographicHash>
#include <cmath>
#include <limits>
#include <vector>

namespace qdl::archive {

namespace {

template <typename T> void AddBytes(QCryptographicHash& hash, const std::vector<T>& v) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(v.data()),
                                static_cast<qsizetype>(v.size() * sizeof(T))));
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
    AddBytes(hash, doc.m_segSampleCount);
    AddBytes(hash, doc.m_segInterval);
    AddBytes(hash, doc.m_segYear);
    AddBytes(hash, doc.m_segMonth);
    AddBytes(hash, doc.m_segDay);
    AddBytes(hash, doc.m_segHour);
    AddBytes(hash, doc.m_segMinute);
    AddBytes(hash, doc.m_segSecond);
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
    const int channels = std::min(doc.ChannelCount(), kRecordChannels);
    std::vector<ValueText> texts;
    for (int c = 0; c < channels; ++c)
        texts.emplace_back(doc, c);
    SampleRow r;
    const auto segments = static_cast<std::uint32_t>(doc.m_segSampleCount.size());
    for (std::uint32_t s = 0; s < segments; ++s) {
        SampleClock clock(doc, s);
        std::uint64_t g = doc.SegmentFirst(s);
        r.segment = s + 1;
        for (std::uint32_t n = 0; n < doc.m_segSampleCount[s]; ++n, ++g) {
            long offset = 0;
            const DateTime local = clock.At(n, &offset);
            r.utc = UtcSeconds(local, offset);
            r.index = g;
            r.number = std::uint64_t{n} + 1;
            for (int c = 0; c < channels; ++c) {
                const float raw = doc.Value(g, c);
                const std::optional<double> v = texts[static_cast<std::size_t>(c)].Number(raw);
                if (!v || !std::isfinite(*v)) {
                    r.value[c].reset();
                    r.state[c] = texts[static_cast<std::size_t>(c)].IsOverload(raw)
                                     ? SampleState::Overload
                                     : SampleState::Invalid;
                } else {
                    // Stored as the single-precision value the exports show.
                    r.value[c] = std::fabs(*v) <= std::numeric_limits<float>::max()
                                     ? static_cast<double>(static_cast<float>(*v))
                                     : *v;
                    r.state[c] = SampleState::Valid;
                }
            }
            if (!row(r))
                return false;
        }
    }
    return true;
}

} // namespace qdl::archive
