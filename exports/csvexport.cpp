/*
 * Writes the dataset as CSV through a TextSink in UTF-8: a header line, then one line per sample.
 * Each sample line holds the 1-based segment and sample numbers, the ISO time and, for each
 * channel, a value field followed by a state field. CsvField quotes the channel names in the
 * header.
 */
#include "csvexport.h"

#include "numbertext.h"
#include "sampleclock.h"
#include "textsink.h"
#include "valuetext.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace qdl {

QString CsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    // Quotes are doubled inside the quoted field: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

FileResult WriteCsvExport(const CDataloggerDoc& doc, QIODevice& out,
                          std::optional<std::uint32_t> onlySegment, bool byteOrderMark) {
    if (FileResult check = CheckRecord(doc); !check.ok)
        return check;
    TextSink sink(out, TextSink::Encoding::Utf8);
    if (byteOrderMark)
        sink.Ascii("\xEF\xBB\xBF", 3);
    const int channels = doc.ChannelCount();
    QString header = QStringLiteral("Segment,No.,Time");
    for (int c = 0; c < channels; ++c)
        header += u',' +
                  CsvField(doc.m_channelName[c] + QStringLiteral(" (") + doc.UnitInUse(c) + u')') +
                  u',' + CsvField(doc.m_channelName[c] + QStringLiteral(" state"));
    sink.Text(header);
    sink.Newline();

    std::vector<ValueText> values;
    for (int c = 0; c < channels; ++c)
        values.emplace_back(doc, c);
    char text[400];
    for (std::uint32_t s = 0; s < doc.SegmentCount(); ++s) {
        if (onlySegment && *onlySegment != s)
            continue;
        SampleClock clock(doc, s);
        // g is the sample's index over the whole dataset and advances with n, since Value takes
        // that global index.
        std::uint64_t g = doc.SegmentFirst(s);
        for (std::uint32_t n = 0; n < doc.m_segments[s].sampleCount; ++n, ++g) {
            // Each to_chars gets at most 24 characters, enough for any 64-bit number. The
            // 400-character buffer is reused for the time and the values.
            char* p = std::to_chars(text, text + 24, s + 1).ptr;
            *p++ = ',';
            p = std::to_chars(p, p + 24, std::uint64_t{n} + 1).ptr;
            *p++ = ',';
            sink.Ascii(text, static_cast<std::size_t>(p - text));
            long offset = 0;
            const DateTime local = clock.At(n, &offset);
            sink.Ascii(text, WriteIsoTime(local, offset, text));
            for (int c = 0; c < channels; ++c) {
                // This is the comma before each channel's value. A valid reading writes its value
                // and then the comma before its empty state. An invalid one writes that comma
                // first and then its state name, so both give the same number of fields.
                sink.Ascii(',');
                const float raw = doc.Value(g, c);
                const Reading r = values[c].Read(raw);
                if (!r.IsValid()) {
                    // No reading: an empty value and its state.
                    sink.Ascii(',');
                    const char* state = WordsOf(r.state).name;
                    sink.Ascii(state, std::strlen(state));
                    continue;
                }
                // The shortest text that reads back as the stored single-precision value.
                if (const char* end = FormatShortestFixed(r.shown, text, text + sizeof text))
                    sink.Ascii(text, static_cast<std::size_t>(end - text));
                sink.Ascii(',');
            }
            sink.Newline();
        }
    }
    if (!sink.Finish())
        return FileResult::Failure(FileStatus::IoError, out.errorString());
    return FileResult::Success();
}

} // namespace qdl
