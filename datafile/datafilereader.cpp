#include "archivestring.h"
#include "bytestream.h"
#include "datafile.h"
#include "inputfile.h"
#include "storedstatistics.h"

#include <QFile>
#include <algorithm>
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
    QString headerText;
    if (ReadArchiveString(in, headerText) != StringReadStatus::Ok ||
        headerText != QStringView(kDataFileHeaderText))
        return FileResult::Failure(FileStatus::InvalidFormat,
                                   QString::fromUtf16(kInvalidFormatText));
    std::span<const std::uint8_t> header;
    if (!in.Bytes(LoggerHeader::kSize, header))
        return EndsEarly("the header block");
    std::copy(header.begin(), header.end(), doc.m_header.bytes().begin());
    return FileResult::Success();
}

std::uint64_t SegmentBytes(const CDataloggerDoc& doc) {
    return std::uint64_t{doc.SegmentCount()} * (15 + 20 * std::uint64_t(doc.ChannelCount()));
}

std::uint64_t SampleBytes(const CDataloggerDoc& doc) {
    return std::uint64_t{doc.SampleCount()} * std::uint64_t(doc.ChannelCount()) * 4;
}

// "1 segment", "3 segments".
QString CountOf(std::uint64_t n, const char* noun) {
    return QString::number(n) + u' ' + QLatin1String(noun) +
           (n == 1 ? QString() : QStringLiteral("s"));
}

// Every count against the record's limits and the bytes that follow the header block,
// before anything is sized by it.
FileResult CheckCounts(const CDataloggerDoc& doc, std::uint64_t remaining) {
    const std::uint64_t n = doc.SampleCount();
    const std::uint64_t c = static_cast<std::uint64_t>(doc.ChannelCount());
    if (c > kRecordChannels)
        return Damaged(QStringLiteral("it declares %1 channels; at most 5 are possible").arg(c));
    if (c == 0 && n > 0)
        return Damaged(QStringLiteral("it declares samples but no channels"));
    if (n > INT_MAX)
        return Damaged(QStringLiteral("it declares %1 samples, more than a dataset holds").arg(n));
    if (SegmentBytes(doc) > remaining)
        return Damaged(QStringLiteral("it declares %1, more than its %2 remaining bytes can hold")
                           .arg(CountOf(doc.SegmentCount(), "segment"))
                           .arg(remaining));
    if (SegmentBytes(doc) + SampleBytes(doc) > remaining)
        return Damaged(QStringLiteral("it declares %1 of %2, more than its %3 remaining bytes "
                                      "can hold")
                           .arg(CountOf(n, "sample"), CountOf(c, "channel"))
                           .arg(remaining));
    return FileResult::Success();
}

// The statistics as the file holds them, until the instrument's name at its end tells
// which figures stand for "no reading".
struct FileFigures {
    std::vector<StoredFigures> segments; // segment s, channel c at s * channels + c
    std::array<StoredFigures, kRecordChannels> dataset{};
};

// in holds at least SegmentBytes(doc) (checked by the caller).
FileResult ReadSegments(ByteReader& in, CDataloggerDoc& d, FileFigures& figures) {
    const int channels = d.ChannelCount();
    figures.segments.assign(d.m_segments.size() * static_cast<std::size_t>(channels), {});
    StoredFigures* f = figures.segments.data();
    std::uint64_t sum = 0;
    for (Segment& segment : d.m_segments) {
        in.U32(segment.interval);
        in.U32(segment.sampleCount);
        in.U16(segment.start.year);
        in.U8(segment.start.month);
        in.U8(segment.start.day);
        in.U8(segment.start.hour);
        in.U8(segment.start.minute);
        in.U8(segment.start.second);
        for (int c = 0; c < channels; ++c, ++f) {
            in.F32(f->average);
            in.F32(f->max);
            in.U32(f->maxIndex);
            in.F32(f->min);
            in.U32(f->minIndex);
        }
        sum += segment.sampleCount;
    }
    if (sum != d.SampleCount())
        return Damaged(QStringLiteral("its segments hold %1 samples, its header declares %2")
                           .arg(sum)
                           .arg(d.SampleCount()));
    return FileResult::Success();
}

// raw holds exactly SampleBytes(doc).
void StoreSamples(std::span<const std::uint8_t> raw, std::vector<float>& values) {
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

// The channel records and the trailing items. truncated tells a failure for want of bytes
// from a damaged field.
FileResult ReadRest(ByteReader& in, CDataloggerDoc& d, FileFigures& figures, bool& truncated) {
    truncated = false;
    for (int c = 0; c < d.ChannelCount(); ++c) {
        auto& units = d.m_unitName[c];
        bool ok = String(in, units[0]) && in.U32(d.m_alarmEnabled[c][kAlarmLow]) &&
                  String(in, units[1]) && in.U32(d.m_alarmEnabled[c][kAlarmHigh]);
        for (int u = 2; u < kRecordUnits; ++u)
            ok = ok && String(in, units[u]);
        ok = ok && in.U8(d.m_unitIndex[c]) && String(in, d.m_channelName[c]) &&
             in.U8(d.m_showDataLine[c]) && in.U8(d.m_showHighAlarmLine[c]) &&
             in.U8(d.m_showLowAlarmLine[c]) && in.U8(d.m_markPoints[c]) &&
             in.U32(d.m_channelColour[c]) && in.F32(figures.dataset[c].max) &&
             in.U32(figures.dataset[c].maxIndex) && in.F32(figures.dataset[c].min) &&
             in.U32(figures.dataset[c].minIndex) && in.F32(figures.dataset[c].average) &&
             in.U8(d.m_axisOf[c]);
        if (!ok) {
            truncated = true;
            return EndsEarly("the channel records");
        }
        // Both pick from fixed-size tables in every view.
        if (d.m_unitIndex[c] >= kRecordUnits)
            return Damaged(
                QStringLiteral("channel %1 uses unit %2 of 5").arg(c).arg(d.m_unitIndex[c]));
        if (d.m_axisOf[c] > 1)
            return Damaged(
                QStringLiteral("channel %1 is on axis %2 of 2").arg(c).arg(d.m_axisOf[c]));
    }
    // The axis count follows from the channels' axes.
    std::uint8_t axisCount = 0;
    const bool ok = in.U8(d.m_showHorizontalAxis) && in.U8(d.m_showVerticalAxis) &&
                    in.U8(axisCount) && in.U32(d.m_backgroundColour) && in.U32(d.m_gridColour) &&
                    String(in, d.m_instrumentName) && in.F32(d.m_resolution);
    // The model is found once, where the name enters.
    d.SetInstrument(d.m_instrumentName);
    // Bytes after the last item are ignored, as loaders always have.
    truncated = !ok;
    return ok ? FileResult::Success() : EndsEarly("the graph settings");
}

// The statistics from the file's figures and the state of a freshly opened file, then the
// record replaces the target's.
FileResult Adopt(CDataloggerDoc& fresh, const FileFigures& figures, CDataloggerDoc& doc) {
    const auto channels = static_cast<std::size_t>(fresh.ChannelCount());
    const NoReadingFigures none = SegmentNoReadingFigures(fresh);
    const StoredFigures* f = figures.segments.data();
    for (Segment& segment : fresh.m_segments)
        for (std::size_t c = 0; c < channels; ++c, ++f)
            segment.channels[c] = FromStored(*f, none, segment.sampleCount);
    const NoReadingFigures datasetNone = DatasetNoReadingFigures(fresh);
    for (std::size_t c = 0; c < channels; ++c)
        fresh.m_statistics[c] = FromStored(figures.dataset[c], datasetNone, fresh.SampleCount());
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
    fresh.AllocateArrays();
    FileFigures figures;
    if (r = ReadSegments(in, fresh, figures); !r.ok)
        return r;
    std::span<const std::uint8_t> raw;
    in.Bytes(static_cast<std::size_t>(SampleBytes(fresh)), raw); // size checked above
    StoreSamples(raw, fresh.m_values);
    bool truncated = false;
    if (r = ReadRest(in, fresh, figures, truncated); !r.ok)
        return r;
    return Adopt(fresh, figures, doc);
}

namespace {

// The bytes after the preamble: what the first read brought beyond it, then the file.
class Stream {
public:
    Stream(InputFile& file, const QByteArray& start, std::size_t offset)
        : m_file(file), m_start(start), m_pos(offset) {}

    // Up to count bytes; fewer only at the end of the input.
    std::size_t Read(void* into, std::size_t count) {
        const std::size_t buffered =
            std::min(count, static_cast<std::size_t>(m_start.size()) - m_pos);
        if (buffered > 0)
            std::memcpy(into, m_start.constData() + m_pos, buffered);
        m_pos += buffered;
        return buffered + (buffered < count
                               ? m_file.Read(static_cast<char*>(into) + buffered, count - buffered)
                               : 0);
    }
    // Appends up to count bytes to out, growing it only as bytes arrive, so a count that
    // the input does not hold never sizes memory. False when fewer arrived.
    bool Append(std::vector<std::uint8_t>& out, std::uint64_t count) {
        constexpr std::uint64_t kFirstStep = 64 * 1024;
        while (count > 0) {
            const auto step = static_cast<std::size_t>(
                std::min<std::uint64_t>(count, std::max<std::uint64_t>(kFirstStep, out.size())));
            const std::size_t old = out.size();
            out.resize(old + step);
            const std::size_t got = Read(out.data() + old, step);
            out.resize(old + got);
            if (got < step)
                return false;
            count -= step;
        }
        return true;
    }
    // Nothing more will come: the end of the input, or a read error.
    bool AtEnd() const {
        return m_pos >= static_cast<std::size_t>(m_start.size()) &&
               (m_file.AtEnd() || m_file.Failed());
    }

private:
    InputFile& m_file;
    const QByteArray& m_start;
    std::size_t m_pos;
};

std::span<const std::uint8_t> AsBytes(const std::vector<std::uint8_t>& v) {
    return {v.data(), v.size()};
}

// The same steps over a file or a pipe, reading only what the layout needs. A regular
// file's size bounds every count before anything is sized by it, and its samples go
// straight into the record; a pipe's bytes are collected as they arrive instead. Bytes
// after the last item are not read.
FileResult ReadFromInput(InputFile& file, CDataloggerDoc& doc) {
    CDataloggerDoc fresh;
    // The header text and block sit within the first few hundred bytes of any data file.
    QByteArray start(4096, Qt::Uninitialized);
    start.resize(static_cast<qsizetype>(file.Read(start.data(), 4096)));
    // A named pipe that no program writes to ends at once, before a single byte.
    if (start.isEmpty() && !file.IsRegular() && !file.Failed())
        return FileResult::Failure(FileStatus::IoError,
                                   QStringLiteral("nothing arrived; no program writes to it"));
    ByteReader head(AsBytes(start));
    FileResult r = ReadPreamble(head, fresh);
    if (!r.ok)
        return r;
    if (!file.IsRegular() && SegmentBytes(fresh) + SampleBytes(fresh) > kMaxPipeDataBytes)
        return FileResult::Failure(
            FileStatus::IoError,
            QStringLiteral("it declares %1 bytes of segments and samples; at most %2 MiB are "
                           "read from a pipe")
                .arg(SegmentBytes(fresh) + SampleBytes(fresh))
                .arg(kMaxPipeDataBytes / (1024 * 1024)));
    const std::uint64_t afterHeader = head.Offset();
    const std::uint64_t room = !file.IsRegular()           ? UINT64_MAX
                               : file.Size() > afterHeader ? file.Size() - afterHeader
                                                           : 0;
    if (r = CheckCounts(fresh, room); !r.ok)
        return r;
    Stream in(file, start, afterHeader);

    std::vector<std::uint8_t> segments;
    if (!in.Append(segments, SegmentBytes(fresh)))
        return EndsEarly("the segment records");
    const std::uint64_t sampleBytes = SampleBytes(fresh);
    const bool direct = file.IsRegular() && std::endian::native == std::endian::little;
    std::vector<std::uint8_t> samples;
    if (!direct && !in.Append(samples, sampleBytes))
        return EndsEarly("the samples");
    fresh.AllocateArrays();
    ByteReader segmentReader(AsBytes(segments));
    FileFigures figures;
    if (r = ReadSegments(segmentReader, fresh, figures); !r.ok)
        return r;
    if (direct) {
        auto* into = reinterpret_cast<char*>(fresh.m_values.data());
        if (in.Read(into, static_cast<std::size_t>(sampleBytes)) != sampleBytes)
            return EndsEarly("the samples");
    } else {
        StoreSamples(AsBytes(samples), fresh.m_values);
    }

    // The channel records and graph settings are a few hundred bytes; more is read only
    // while they still run on.
    std::vector<std::uint8_t> rest;
    for (std::uint64_t want = 4096;; want *= 2) {
        in.Append(rest, want - rest.size());
        ByteReader restReader(AsBytes(rest));
        bool truncated = false;
        r = ReadRest(restReader, fresh, figures, truncated);
        // Records that claim to run on beyond any real file's are damaged, not awaited.
        if (!truncated || in.AtEnd() || want >= kMaxTailBytes)
            break;
    }
    if (!r.ok)
        return r;
    return Adopt(fresh, figures, doc);
}

} // namespace

FileResult LoadDataFile(const QString& path, CDataloggerDoc& doc) {
    return LoadDataFile(QFile::encodeName(path), path, doc);
}

FileResult LoadDataFile(const QByteArray& nativePath, const QString& shownPath,
                        CDataloggerDoc& doc) {
    InputFile file;
    if (!file.Open(nativePath))
        return FileResult::Failure(
            FileStatus::IoError,
            QStringLiteral("Cannot open the data file \"%1\": %2").arg(shownPath, file.Error()));
    FileResult r = ReadFromInput(file, doc);
    if (file.Failed())
        return FileResult::Failure(
            FileStatus::IoError,
            QStringLiteral("Cannot read the data file \"%1\": %2").arg(shownPath, file.Error()));
    if (r.status == FileStatus::IoError)
        r.message =
            QStringLiteral("Cannot read the data file \"%1\": %2").arg(shownPath, r.message);
    if (r.status == FileStatus::Damaged)
        r.message =
            QStringLiteral("The data file \"%1\" is damaged: %2.").arg(shownPath, r.message);
    return r;
}

} // namespace qdl
