/*
 * Writes the dataset as the UTF-16LE text export: the instrument title and a blank line, then a
 * summary block and a tab-separated data list for each segment. The data list sets the samples out
 * in side-by-side column blocks of kExportBlockRows rows. Each sample shows its number, its time
 * and one value for each channel.
 */
#include "textexport.h"

#include "sampleclock.h"
#include "statistictexts.h"
#include "textsink.h"
#include "valuetext.h"

#include <array>
#include <charconv>
#include <memory>

namespace qdl {

namespace {

void Line(TextSink& out, const QString& text) {
    out.Text(text);
    out.Newline();
}

void WriteSummary(const CDataloggerDoc& doc, std::uint32_t s, TextSink& out) {
    Line(out, QStringLiteral("SUMMARY"));
    Line(out, QStringLiteral("-------"));
    // Each label is joined to its value with no separator.
    Line(out, QStringLiteral("Sampling rate:") +
                  QString::asprintf("%u second", doc.m_segments[s].interval));
    Line(out, QStringLiteral("Samples:") + QString::asprintf("%u", doc.m_segments[s].sampleCount));
    Line(out, QStringLiteral("Start Time:") + StartTimeText(doc, s));
    Line(out, QStringLiteral("End Time:") + EndTimeText(doc, s));
    Line(out, QStringLiteral("Log Time:") + LogTimeText(doc, s));
    for (int c = 0; c < doc.ChannelCount(); ++c) {
        const ChannelTexts texts = MakeChannelTexts(doc, s, c, TextVariant::Export);
        // Channels are numbered from 0 here, and empty texts, such as an alarm line left blank,
        // are skipped.
        const QString lines[] = {QString::asprintf("Channel %d:", c) + doc.m_channelName[c],
                                 QStringLiteral("Maximum:") + texts.maximum,
                                 QStringLiteral("Minimum:") + texts.minimum,
                                 QStringLiteral("Average:") + texts.average,
                                 texts.highAlarm,
                                 texts.lowAlarm};
        for (const QString& line : lines)
            if (!line.isEmpty())
                Line(out, line);
    }
}

void WriteDataList(const CDataloggerDoc& doc, std::uint32_t s, TextSink& out) {
    Line(out, QStringLiteral("Data List"));
    Line(out, QStringLiteral("-------"));
    const int channels = doc.ChannelCount();
    const std::uint32_t count = doc.m_segments[s].sampleCount;
    // Rounds up, so a partly filled last block counts.
    const std::uint32_t blocks = count / kExportBlockRows + (count % kExportBlockRows ? 1 : 0);

    QString group = QStringLiteral("No.\tTime\t");
    for (int c = 0; c < channels; ++c)
        group += doc.m_channelName[c] + u'(' + doc.UnitInUse(c) + QStringLiteral(")\t");
    // Only the blocks that are written get a heading.
    for (std::uint32_t b = 0; b < std::clamp(blocks, 1u, kExportMaxBlocks); ++b)
        out.Text(group);
    out.Newline();
    // An empty segment still gets one heading group and its newline before returning.
    if (count == 0)
        return;

    std::vector<ValueText> values;
    for (int c = 0; c < channels; ++c)
        values.emplace_back(doc, c);
    // One clock per column block keeps each block's time lookups within its own hours.
    std::vector<SampleClock> clocks(kExportMaxBlocks, SampleClock(doc, s));
    const int dateFormat = doc.m_header.dateFormat();
    const std::uint64_t first = doc.SegmentFirst(s);
    // A single block runs to the sample count, while several blocks fill kExportBlockRows rows
    // each. So no more than kExportMaxBlocks times kExportBlockRows samples are written.
    const std::uint32_t rows = blocks == 1 ? count : kExportBlockRows;
    char text[ValueText::kMaxLength + 32];
    for (std::uint32_t r = 1; r <= rows; ++r) {
        for (std::uint32_t b = 0; b < kExportMaxBlocks; ++b) {
            // Row r of block b holds sample r + kExportBlockRows × b: with R rows a block, row 1
            // holds samples 1, R+1 and 2R+1. The break ends the row once a block runs past the
            // count.
            const std::uint64_t n = r + std::uint64_t{kExportBlockRows} * b;
            if (n > count)
                break;
            const auto [end, ec] = std::to_chars(text, text + sizeof text, n);
            out.Ascii(text, static_cast<std::size_t>(end - text));
            out.Ascii('\t');
            // The clock takes the 0-based sample, while the printed number is 1-based.
            out.Ascii(text, WriteTimeText(clocks[b].At(n - 1), dateFormat, text));
            out.Ascii('\t');
            // g turns the 1-based number into the sample index over the whole dataset, which Value
            // takes.
            const std::size_t g = static_cast<std::size_t>(first + n - 1);
            for (int c = 0; c < channels; ++c) {
                text[0] = ' ';
                // Each value cell is a space, the formatted value and a tab, built in one buffer
                // sized for the longest value.
                const std::size_t length = 1 + values[c].Format(doc.Value(g, c), text + 1);
                text[length] = '\t';
                out.Ascii(text, length + 1);
            }
        }
        out.Newline();
    }
}

} // namespace

FileResult WriteTextExport(const CDataloggerDoc& doc, QIODevice& out) {
    if (FileResult check = CheckRecord(doc); !check.ok)
        return check;
    TextSink sink(out, TextSink::Encoding::Utf16Le);
    Line(sink, doc.m_instrumentName + QStringLiteral(" Data File"));
    sink.Newline();
    // Every segment is written in order, each summary before its list.
    for (std::uint32_t s = 0; s < doc.SegmentCount(); ++s) {
        WriteSummary(doc, s, sink);
        WriteDataList(doc, s, sink);
    }
    if (!sink.Finish())
        return FileResult::Failure(FileStatus::IoError, out.errorString());
    return FileResult::Success();
}

} // namespace qdl
