#include "archivestring.h"
#include "bytestream.h"
#include "datafile.h"

#include <QFile>
#include <bit>
#include <climits>
#include <cstring>

namespace qdl {

namespace {

FileResult Damaged(const QString& why) {
    return FileResult::Failure(FileStatus::Damaged, why);
}

FileResult EndsEarly(const char* where) {
    return Damaged(QStringLiteral("the file ends early, in %1").arg(QString::fromLatin1(where)));
}

// One parse over the bytes into a fresh record. Every count is checked against the bytes
// that remain before anything is sized by it.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, CDataloggerDoc& doc) : m_in(bytes), m_doc(doc) {}

    FileResult Run() {
        QString headerText;
        if (ReadArchiveString(m_in, headerText) != StringReadStatus::Ok ||
            headerText != QStringView(kDataFileHeaderText))
            return FileResult::Failure(FileStatus::InvalidFormat,
                                       QString::fromUtf16(kInvalidFormatText));
        std::span<const std::uint8_t> header;
        if (!m_in.Bytes(LoggerHeader::kSize, header))
            return EndsEarly("the header block");
        std::copy(header.begin(), header.end(), m_doc.m_header.bytes().begin());
        if (FileResult r = CheckCounts(); !r.ok)
            return r;
        m_doc.AllocateArrays();
        if (FileResult r = ReadSegments(); !r.ok)
            return r;
        ReadSamples();
        if (FileResult r = ReadChannels(); !r.ok)
            return r;
        return ReadTrailer();
    }

private:
    FileResult CheckCounts() {
        const std::uint64_t n = m_doc.SampleCount();
        const std::uint64_t s = m_doc.SegmentCount();
        const std::uint64_t c = static_cast<std::uint64_t>(m_doc.ChannelCount());
        if (c > kRecordChannels)
            return Damaged(
                QStringLiteral("it declares %1 channels; at most 5 are possible").arg(c));
        if (c == 0 && n > 0)
            return Damaged(QStringLiteral("it declares samples but no channels"));
        if (n > INT_MAX)
            return Damaged(
                QStringLiteral("it declares %1 samples, more than a dataset holds").arg(n));
        const std::uint64_t segmentBytes = s * (15 + 20 * c);
        if (!m_in.Has(segmentBytes))
            return Damaged(QStringLiteral("it declares %1 segments, more than its %2 remaining "
                                          "bytes can hold")
                               .arg(s)
                               .arg(m_in.Remaining()));
        if (!m_in.Has(segmentBytes + n * c * 4))
            return Damaged(QStringLiteral("it declares %1 samples of %2 channels, more than its "
                                          "%3 remaining bytes can hold")
                               .arg(n)
                               .arg(c)
                               .arg(m_in.Remaining()));
        return FileResult::Success();
    }

    FileResult ReadSegments() {
        CDataloggerDoc& d = m_doc;
        const int channels = d.ChannelCount();
        std::uint64_t sum = 0;
        // The sizes were checked above, so none of these reads can run short.
        for (std::size_t s = 0; s < d.SegmentCount(); ++s) {
            m_in.U32(d.m_segInterval[s]);
            m_in.U32(d.m_segSampleCount[s]);
            m_in.U16(d.m_segYear[s]);
            m_in.U8(d.m_segMonth[s]);
            m_in.U8(d.m_segDay[s]);
            m_in.U8(d.m_segHour[s]);
            m_in.U8(d.m_segMinute[s]);
            m_in.U8(d.m_segSecond[s]);
            for (int c = 0; c < channels; ++c) {
                const std::size_t at = CDataloggerDoc::StatIndex(s, c);
                m_in.F32(d.m_segAvg[at]);
                m_in.F32(d.m_segMax[at]);
                m_in.U32(d.m_segMaxIndex[at]);
                m_in.F32(d.m_segMin[at]);
                m_in.U32(d.m_segMinIndex[at]);
            }
            sum += d.m_segSampleCount[s];
        }
        if (sum != d.SampleCount())
            return Damaged(QStringLiteral("its segments hold %1 samples, its header declares %2")
                               .arg(sum)
                               .arg(d.SampleCount()));
        return FileResult::Success();
    }

    void ReadSamples() {
        std::vector<float>& values = m_doc.m_values;
        std::span<const std::uint8_t> raw;
        m_in.Bytes(values.size() * 4, raw); // size checked in CheckCounts
        if constexpr (std::endian::native == std::endian::little) {
            if (!raw.empty())
                std::memcpy(values.data(), raw.data(), raw.size());
        } else {
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = std::bit_cast<float>(ByteReader::Le32(raw.data() + 4 * i));
        }
    }

    bool String(QString& text) { return ReadArchiveString(m_in, text) == StringReadStatus::Ok; }

    FileResult ReadChannels() {
        CDataloggerDoc& d = m_doc;
        for (int c = 0; c < d.ChannelCount(); ++c) {
            auto& units = d.m_unitName[c];
            bool ok = String(units[0]) && m_in.U32(d.m_alarmEnabled[c][0]) && String(units[1]) &&
                      m_in.U32(d.m_alarmEnabled[c][1]);
            for (int u = 2; u < kRecordUnits; ++u)
                ok = ok && String(units[u]);
            ok = ok && m_in.U8(d.m_unitIndex[c]) && String(d.m_channelName[c]) &&
                 m_in.U8(d.m_showDataLine[c]) && m_in.U8(d.m_showHighAlarmLine[c]) &&
                 m_in.U8(d.m_showLowAlarmLine[c]) && m_in.U8(d.m_markPoints[c]) &&
                 m_in.U32(d.m_channelColour[c]) && m_in.F32(d.m_maxValue[c]) &&
                 m_in.U32(d.m_maxIndex[c]) && m_in.F32(d.m_minValue[c]) &&
                 m_in.U32(d.m_minIndex[c]) && m_in.F32(d.m_avgValue[c]) && m_in.U8(d.m_axisOf[c]);
            if (!ok)
                return EndsEarly("the channel records");
            // Both pick from fixed-size tables in every view.
            if (d.m_unitIndex[c] >= kRecordUnits)
                return Damaged(
                    QStringLiteral("channel %1 uses unit %2 of 5").arg(c).arg(d.m_unitIndex[c]));
            if (d.m_axisOf[c] > 1)
                return Damaged(
                    QStringLiteral("channel %1 is on axis %2 of 2").arg(c).arg(d.m_axisOf[c]));
        }
        return FileResult::Success();
    }

    FileResult ReadTrailer() {
        CDataloggerDoc& d = m_doc;
        const bool ok = m_in.U8(d.m_showHorizontalAxis) && m_in.U8(d.m_showVerticalAxis) &&
                        m_in.U8(d.m_axisCount) && m_in.U32(d.m_backgroundColour) &&
                        m_in.U32(d.m_gridColour) && String(d.m_instrumentName) &&
                        m_in.F32(d.m_resolution);
        // Bytes after the last item are ignored, as loaders always have.
        return ok ? FileResult::Success() : EndsEarly("the graph settings");
    }

    ByteReader m_in;
    CDataloggerDoc& m_doc;
};

} // namespace

FileResult ReadDataFile(std::span<const std::uint8_t> bytes, CDataloggerDoc& doc) {
    CDataloggerDoc fresh;
    if (FileResult r = Parser(bytes, fresh).Run(); !r.ok)
        return r;
    fresh.m_currentSegment = 0;
    fresh.SpanCurrentSegment();
    fresh.ComputeAxisRanges();
    fresh.ResetZoom();
    fresh.m_openedFromFile = true;
    doc = std::move(fresh);
    return FileResult::Success();
}

FileResult LoadDataFile(const QString& path, CDataloggerDoc& doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::Failure(
            FileStatus::IoError,
            QStringLiteral("Cannot open the data file \"%1\": %2").arg(path, file.errorString()));
    // Read, not mapped: a file cut short by someone else while mapped would fault.
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::Failure(
            FileStatus::IoError,
            QStringLiteral("Cannot read the data file \"%1\": %2").arg(path, file.errorString()));
    FileResult r = ReadDataFile({reinterpret_cast<const std::uint8_t*>(all.constData()),
                                 static_cast<std::size_t>(all.size())},
                                doc);
    if (r.status == FileStatus::Damaged)
        r.message = QStringLiteral("The data file \"%1\" is damaged: %2.").arg(path, r.message);
    return r;
}

} // namespace qdl
