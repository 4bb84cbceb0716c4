/*
 * Writes a record as a data file in the order the reader takes it apart: the header text and
 * block, the segment records with their per-channel figures, the raw samples, then the channel
 * records and graph settings. CheckRecord runs first, so an inconsistent record is refused before
 * any byte reaches the device. The head and the tail are each assembled in one byte buffer and
 * written whole. The samples go from the record's own array. Statistics become stored figures
 * through the segment's or the dataset's no-reading figures, the same ones the reader passes to
 * FromStored.
 */
#include "archivestring.h"
#include "bytestream.h"
#include "datafile.h"
#include "storedstatistics.h"

#include <QIODevice>
#include <algorithm>
#include <bit>

namespace qdl {

FileResult CheckRecord(const CDataloggerDoc& doc) {
    const std::uint64_t n = doc.SampleCount();
    const std::size_t s = doc.SegmentCount();
    const int c = doc.ChannelCount();
    auto bad = [](const char* why) {
        return FileResult::Failure(
            FileStatus::Inconsistent,
            QStringLiteral("The dataset cannot be saved: %1.").arg(QString::fromLatin1(why)));
    };
    if (c > kRecordChannels)
        return bad("it has more than five channels");
    if (c == 0 && n > 0)
        return bad("it has samples but no channels");
    // The sample array must hold exactly one value per sample and channel: 10 samples on 3
    // channels need 30 floats.
    if (doc.m_values.size() != n * static_cast<std::uint64_t>(c))
        return bad("its sample array does not match its sample count");
    if (doc.m_segments.size() != s)
        return bad("its segment arrays do not match its segment count");
    std::uint64_t sum = 0;
    for (const Segment& segment : doc.m_segments)
        sum += segment.sampleCount;
    // The reader refuses a file whose segment counts do not add up to the header's count, so such
    // a record is not written.
    if (sum != n)
        return bad("its segment sample counts do not add up to its sample count");
    // The reader refuses these same values, because both pick from fixed-size tables.
    for (int ch = 0; ch < c; ++ch)
        if (doc.m_unitIndex[ch] >= kRecordUnits || doc.m_axisOf[ch] > 1)
            return bad("a channel's unit or axis is out of range");
    return FileResult::Success();
}

namespace {

// Order for segment figures: average, max, maxIndex, min, minIndex. The dataset figures in
// WriteTail use another order, with average last.
void WriteFigures(ByteWriter& w, const StoredFigures& f) {
    w.F32(f.average);
    w.F32(f.max);
    w.U32(f.maxIndex);
    w.F32(f.min);
    w.U32(f.minIndex);
}

// Each segment takes 15 bytes of interval, count and start time, then 20 per channel; this is the
// 15 + 20 * channels the reader's SegmentBytes expects.
void WriteHead(const CDataloggerDoc& doc, ByteWriter& w) {
    WriteArchiveString(w, kDataFileHeaderText);
    w.Bytes(doc.m_header.bytes());
    const int channels = doc.ChannelCount();
    const NoReadingFigures none = SegmentNoReadingFigures(doc);
    for (const Segment& segment : doc.m_segments) {
        w.U32(segment.interval);
        w.U32(segment.sampleCount);
        w.U16(segment.start.year);
        w.U8(segment.start.month);
        w.U8(segment.start.day);
        w.U8(segment.start.hour);
        w.U8(segment.start.minute);
        w.U8(segment.start.second);
        for (int c = 0; c < channels; ++c)
            WriteFigures(w, ToStored(segment.channels[c], none));
    }
}

// The alarm flags sit between the first and second unit names, as ReadRest reads them. The axis
// count is computed by AxisCount; the reader reads that byte and discards it.
void WriteTail(const CDataloggerDoc& doc, ByteWriter& w) {
    const NoReadingFigures none = DatasetNoReadingFigures(doc);
    for (int c = 0; c < doc.ChannelCount(); ++c) {
        WriteArchiveString(w, doc.m_unitName[c][0]);
        w.U32(doc.m_alarmEnabled[c][kAlarmLow]);
        WriteArchiveString(w, doc.m_unitName[c][1]);
        w.U32(doc.m_alarmEnabled[c][kAlarmHigh]);
        for (int u = 2; u < kRecordUnits; ++u)
            WriteArchiveString(w, doc.m_unitName[c][u]);
        w.U8(doc.m_unitIndex[c]);
        WriteArchiveString(w, doc.m_channelName[c]);
        w.U8(doc.m_showDataLine[c]);
        w.U8(doc.m_showHighAlarmLine[c]);
        w.U8(doc.m_showLowAlarmLine[c]);
        w.U8(doc.m_markPoints[c]);
        w.U32(doc.m_channelColour[c]);
        const StoredFigures f = ToStored(doc.m_statistics[c], none);
        w.F32(f.max);
        w.U32(f.maxIndex);
        w.F32(f.min);
        w.U32(f.minIndex);
        w.F32(f.average);
        w.U8(doc.m_axisOf[c]);
    }
    w.U8(doc.m_showHorizontalAxis);
    w.U8(doc.m_showVerticalAxis);
    w.U8(doc.AxisCount());
    w.U32(doc.m_backgroundColour);
    w.U32(doc.m_gridColour);
    WriteArchiveString(w, doc.m_instrumentName);
    w.F32(doc.m_resolution);
}

// Writes in calls of at most 1 GiB and continues after partial writes: 3 GiB takes at least three
// calls. A zero or negative return stops with false.
bool WriteAll(QIODevice& out, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const qint64 chunk = static_cast<qint64>(std::min<std::size_t>(size, 1u << 30));
        const qint64 done = out.write(p, chunk);
        if (done <= 0)
            return false;
        p += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool WriteSamples(const std::vector<float>& values, QIODevice& out) {
    if constexpr (std::endian::native == std::endian::little) {
        // The in-memory floats already are the file's little-endian IEEE singles.
        return WriteAll(out, values.data(), values.size() * sizeof(float));
    } else {
        // Converts to little-endian into a buffer that is flushed at 1 MiB and after the last
        // value, so memory does not grow with the sample count.
        std::vector<std::uint8_t> chunk;
        ByteWriter w(chunk);
        for (std::size_t i = 0; i < values.size(); ++i) {
            w.F32(values[i]);
            if (chunk.size() >= (1u << 20) || i + 1 == values.size()) {
                if (!WriteAll(out, chunk.data(), chunk.size()))
                    return false;
                chunk.clear();
            }
        }
        return true;
    }
}

} // namespace

FileResult WriteDataFile(const CDataloggerDoc& doc, QIODevice& out) {
    if (FileResult check = CheckRecord(doc); !check.ok)
        return check;
    std::vector<std::uint8_t> bytes;
    ByteWriter w(bytes);
    WriteHead(doc, w);
    bool ok = WriteAll(out, bytes.data(), bytes.size()) && WriteSamples(doc.m_values, out);
    // The buffer is reused for the tail. w keeps appending to the now empty vector, so the tail is
    // written after the samples.
    bytes.clear();
    WriteTail(doc, w);
    ok = ok && WriteAll(out, bytes.data(), bytes.size());
    // The device's own error text; WriteFileAtomically adds the path to it.
    if (!ok)
        return FileResult::Failure(FileStatus::IoError, out.errorString());
    return FileResult::Success();
}

} // namespace qdl
