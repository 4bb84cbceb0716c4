/*
 * Parses a data file into a fresh record and moves it into the caller's only when every part has
 * been read, so any failure leaves the target record as it was. The steps run in a fixed order:
 * the preamble, then a check of the declared counts against the bytes left, then allocation,
 * segments, samples and the trailing channel and graph items, then Adopt. ReadDataFile runs them
 * over one in-memory buffer. ReadFromFile runs them over an open file, reading samples straight
 * into the record. LoadDataFile opens the file, reports device errors over parse results and
 * prefixes damage messages with the path.
 */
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

// The reading steps, each over the bytes of its part of the file. The file reader below
// reads the samples straight into the record; ReadDataFile runs them over one buffer.

// The header text and the header block.
FileResult ReadPreamble(ByteReader& in, CDataloggerDoc& doc) {
    // Any text other than the exact header text means the file is not a data file at all, reported
    // as InvalidFormat rather than Damaged.
    QString headerText;
    if (ReadArchiveString(in, headerText) != StringReadStatus::Ok ||
        headerText != QStringView(kDataFileHeaderText))
        return FileResult::Failure(FileStatus::InvalidFormat,
                                   QString::fromUtf16(kInvalidFormatText));
    std::span<const std::uint8_t> header;
    // The header block has a fixed size and is copied whole. The sample, segment and channel
    // counts that size everything later come from it.
    if (!in.Bytes(LoggerHeader::kSize, header))
        return EndsEarly("the header block");
    std::copy(header.begin(), header.end(), doc.m_header.bytes().begin());
    return FileResult::Success();
}

std::uint64_t SegmentBytes(const CDataloggerDoc& doc) {
    // Each segment record has 15 fixed bytes (two 32-bit values, a 16-bit year, five 8-bit fields)
    // plus 20 per channel (five 4-byte statistics). For 3 segments of 2 channels that is 3 × (15 +
    // 40) = 165 bytes. The 64-bit product cannot wrap.
    return std::uint64_t{doc.SegmentCount()} * (15 + 20 * std::uint64_t(doc.ChannelCount()));
}

std::uint64_t SampleBytes(const CDataloggerDoc& doc) {
    // One 4-byte float per channel per sample: 1000 samples of 3 channels take 12000 bytes.
    return std::uint64_t{doc.SampleCount()} * std::uint64_t(doc.ChannelCount()) * 4;
}

// Every count against the record's limits and the bytes that follow the header block,
// before anything is sized by it.
FileResult CheckCounts(const CDataloggerDoc& doc, std::uint64_t remaining) {
    const std::uint64_t n = doc.SampleCount();
    const std::uint64_t c = static_cast<std::uint64_t>(doc.ChannelCount());
    // The channel count is checked first so the sizes computed below stay bounded. A negative int
    // count, converted to unsigned, also exceeds the limit.
    if (c > kRecordChannels)
        return Damaged(QStringLiteral("it declares %1 channels; at most 5 are possible").arg(c));
    if (c == 0 && n > 0)
        return Damaged(QStringLiteral("it declares samples but no channels"));
    if (n > INT_MAX)
        return Damaged(QStringLiteral("it declares %1 samples, more than a dataset holds").arg(n));
    // Segments are checked alone first so the message names the segment count when they alone
    // overrun the file. After the channel and INT_MAX checks the sum below cannot overflow 64
    // bits.
    if (SegmentBytes(doc) > remaining)
        return Damaged(QStringLiteral("it declares %1 segments, more than its %2 remaining "
                                      "bytes can hold")
                           .arg(doc.SegmentCount())
                           .arg(remaining));
    if (SegmentBytes(doc) + SampleBytes(doc) > remaining)
        return Damaged(QStringLiteral("it declares %1 samples of %2 channels, more than its "
                                      "%3 remaining bytes can hold")
                           .arg(n)
                           .arg(c)
                           .arg(remaining));
    return FileResult::Success();
}

// in holds at least SegmentBytes(doc) (checked by the caller).
FileResult ReadSegments(ByteReader& in, CDataloggerDoc& d) {
    const int channels = d.ChannelCount();
    std::uint64_t sum = 0;
    // The reads' results are not checked: the caller guarantees the bytes are there.
    for (std::size_t s = 0; s < d.SegmentCount(); ++s) {
        in.U32(d.m_segInterval[s]);
        in.U32(d.m_segSampleCount[s]);
        in.U16(d.m_segYear[s]);
        in.U8(d.m_segMonth[s]);
        in.U8(d.m_segDay[s]);
        in.U8(d.m_segHour[s]);
        in.U8(d.m_segMinute[s]);
        in.U8(d.m_segSecond[s]);
        for (int c = 0; c < channels; ++c) {
            const std::size_t at = CDataloggerDoc::StatIndex(s, c);
            in.F32(d.m_segAvg[at]);
            in.F32(d.m_segMax[at]);
            in.U32(d.m_segMaxIndex[at]);
            in.F32(d.m_segMin[at]);
            in.U32(d.m_segMinIndex[at]);
        }
        sum += d.m_segSampleCount[s];
    }
    // The segment counts, summed in 64 bits so 32-bit counts cannot wrap, must match the header.
    // Segments of 100 and 50 under a header of 160 are rejected.
    if (sum != d.SampleCount())
        return Damaged(QStringLiteral("its segments hold %1 samples, its header declares %2")
                           .arg(sum)
                           .arg(d.SampleCount()));
    return FileResult::Success();
}

// raw holds exactly SampleBytes(doc).
void StoreSamples(std::span<const std::uint8_t> raw, std::vector<float>& values) {
    // On a little-endian host the file's layout is the array's, so one copy suffices. The empty
    // check keeps memcpy away from an empty vector's data pointer. Elsewhere each little-endian
    // word is reassembled and bit-cast.
    if constexpr (std::endian::native == std::endian::little) {
        if (!raw.empty())
            std::memcpy(values.data(), raw.data(), raw.size());
    } else {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = std::bit_cast<float>(ByteReader::Le32(raw.data() + 4 * i));
    }
}

bool String(ByteReader& in, QString& text) {
    return ReadArchiveString(in, text) == StringReadStatus::Ok;
}

// The channel records and the trailing items.
FileResult ReadRest(ByteReader& in, CDataloggerDoc& d) {
    for (int c = 0; c < d.ChannelCount(); ++c) {
        auto& units = d.m_unitName[c];
        // Each channel's record interleaves the first two unit names with their alarm flags, then
        // the remaining units. The && chain stops at the first short read.
        bool ok = String(in, units[0]) && in.U32(d.m_alarmEnabled[c][0]) && String(in, units[1]) &&
                  in.U32(d.m_alarmEnabled[c][1]);
        for (int u = 2; u < kRecordUnits; ++u)
            ok = ok && String(in, units[u]);
        ok = ok && in.U8(d.m_unitIndex[c]) && String(in, d.m_channelName[c]) &&
             in.U8(d.m_showDataLine[c]) && in.U8(d.m_showHighAlarmLine[c]) &&
             in.U8(d.m_showLowAlarmLine[c]) && in.U8(d.m_markPoints[c]) &&
             in.U32(d.m_channelColour[c]) && in.F32(d.m_maxValue[c]) && in.U32(d.m_maxIndex[c]) &&
             in.F32(d.m_minValue[c]) && in.U32(d.m_minIndex[c]) && in.F32(d.m_avgValue[c]) &&
             in.U8(d.m_axisOf[c]);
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
    const bool ok = in.U8(d.m_showHorizontalAxis) && in.U8(d.m_showVerticalAxis) &&
                    in.U8(d.m_axisCount) && in.U32(d.m_backgroundColour) &&
                    in.U32(d.m_gridColour) && String(in, d.m_instrumentName) &&
                    in.F32(d.m_resolution);
    // Bytes after the last item are ignored, as loaders always have.
    return ok ? FileResult::Success() : EndsEarly("the graph settings");
}

// The state of a freshly opened file, then the record replaces the target's.
FileResult Adopt(CDataloggerDoc& fresh, CDataloggerDoc& doc) {
    // Adopt moves the whole record at once. This is the only place the target changes, so every
    // earlier failure leaves it untouched.
    fresh.m_currentSegment = 0;
    fresh.ComputeAxisRanges();
    fresh.m_openedFromFile = true;
    doc = std::move(fresh);
    return FileResult::Success();
}

std::span<const std::uint8_t> AsBytes(const QByteArray& a) {
    return {reinterpret_cast<const std::uint8_t*>(a.constData()),
            static_cast<std::size_t>(a.size())};
}

} // namespace

FileResult ReadDataFile(std::span<const std::uint8_t> bytes, CDataloggerDoc& doc) {
    CDataloggerDoc fresh;
    ByteReader in(bytes);
    FileResult r = ReadPreamble(in, fresh);
    if (r.ok)
        r = CheckCounts(fresh, in.Remaining());
    if (!r.ok)
        return r;
    // Allocation comes only after CheckCounts, so no array is sized beyond what the file's bytes
    // can fill.
    fresh.AllocateArrays();
    if (r = ReadSegments(in, fresh); !r.ok)
        return r;
    std::span<const std::uint8_t> raw;
    // The result is ignored: CheckCounts proved the bytes remain, and ReadSegments consumed
    // exactly SegmentBytes.
    in.Bytes(static_cast<std::size_t>(SampleBytes(fresh)), raw); // size checked above
    StoreSamples(raw, fresh.m_values);
    if (r = ReadRest(in, fresh); !r.ok)
        return r;
    return Adopt(fresh, doc);
}

namespace {

// The same steps over a file: the samples, nearly all of a file's bytes, go from the file
// straight into the record; only the parts around them pass through a buffer. Reads that
// come up short (the file shrank meanwhile) are caught like any truncation.
FileResult ReadFromFile(QFile& file, CDataloggerDoc& doc) {
    const qint64 size = file.size();
    CDataloggerDoc fresh;
    // The header text and block sit within the first few hundred bytes of any data file.
    const QByteArray start = file.read(4096);
    ByteReader head(AsBytes(start));
    FileResult r = ReadPreamble(head, fresh);
    if (!r.ok)
        return r;
    const auto afterHeader = static_cast<qint64>(head.Offset());
    // The remaining size is taken from the file's size, not from the buffer, since the samples are
    // never buffered whole.
    if (r = CheckCounts(fresh, static_cast<std::uint64_t>(size - afterHeader)); !r.ok)
        return r;
    fresh.AllocateArrays();

    const auto segmentBytes = static_cast<qint64>(SegmentBytes(fresh));
    // The file seeks back to the end of the header, because the 4096-byte read has usually gone
    // past it.
    if (!file.seek(afterHeader))
        return EndsEarly("the segment records");
    const QByteArray segments = file.read(segmentBytes);
    if (segments.size() != segmentBytes)
        return EndsEarly("the segment records");
    ByteReader segmentReader(AsBytes(segments));
    if (r = ReadSegments(segmentReader, fresh); !r.ok)
        return r;

    const auto sampleBytes = static_cast<qint64>(SampleBytes(fresh));
    if constexpr (std::endian::native == std::endian::little) {
        char* into = reinterpret_cast<char*>(fresh.m_values.data());
        for (qint64 done = 0; done < sampleBytes;) {
            // An unbuffered read may return fewer bytes than asked, so the loop continues. Zero or
            // an error means the file ended or shrank.
            const qint64 got = file.read(into + done, sampleBytes - done);
            if (got <= 0)
                return EndsEarly("the samples");
            done += got;
        }
    } else {
        const QByteArray raw = file.read(sampleBytes);
        if (raw.size() != sampleBytes)
            return EndsEarly("the samples");
        StoreSamples(AsBytes(raw), fresh.m_values);
    }

    // Everything after the samples is read in one go; ReadRest ignores bytes past the last item.
    const QByteArray rest = file.readAll();
    ByteReader restReader(AsBytes(rest));
    if (r = ReadRest(restReader, fresh); !r.ok)
        return r;
    return Adopt(fresh, doc);
}

} // namespace

FileResult LoadDataFile(const QString& path, CDataloggerDoc& doc) {
    QFile file(path);
    // Unbuffered, so the sample reads go straight into the record without passing through Qt's own
    // buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FileResult::Failure(
            FileStatus::IoError,
            QStringLiteral("Cannot open the data file \"%1\": %2").arg(path, file.errorString()));
    FileResult r = ReadFromFile(file, doc);
    // A device error wins over the parse result, because a failing read looks to the parser like
    // truncation.
    if (file.error() != QFileDevice::NoError)
        return FileResult::Failure(
            FileStatus::IoError,
            QStringLiteral("Cannot read the data file \"%1\": %2").arg(path, file.errorString()));
    if (r.status == FileStatus::Damaged)
        r.message = QStringLiteral("The data file \"%1\" is damaged: %2.").arg(path, r.message);
    return r;
}

} // namespace qdl
