/*
 * Implements the show command: it parses its options, loads one data file or standard input, and
 * prints either every sample or a summary of each segment. A valid --segment narrows the half-open
 * segment range [first, last), which starts out as every segment. The JSON sample lines, the JSON
 * summary and the text summaries all walk that range. The CSV export is instead handed the segment
 * as an optional value.
 */
#include "clicommon.h"
#include "commands.h"
#include "csvexport.h"
#include "datafile.h"
#include "exitcodes.h"
#include "showjson.h"
#include "summarylines.h"

#include <QFile>
#include <QJsonDocument>
#include <optional>

namespace qdl::cli {

namespace {

// Prints one segment as text. The segment number is zero-based and is shown one-based only when
// there are several segments; for example, segment 0 of 3 prints "Title (segment 1 of 3)".
void PrintSummary(const SegmentSummary& s, std::uint32_t segment, std::uint32_t segments) {
    PrintOut(
        segments > 1
            ? QStringLiteral("%1 (segment %2 of %3)").arg(s.title).arg(segment + 1).arg(segments)
            : s.title);
    PrintOut(QStringLiteral("Sampling rate:") + s.samplingRate);
    PrintOut(QStringLiteral("Samples:") + s.samples);
    PrintOut(QStringLiteral("Start Time:") + s.startTime);
    PrintOut(QStringLiteral("End Time:") + s.endTime);
    PrintOut(QStringLiteral("Log Time:") + s.logTime);
    for (const SummaryChannel& c : s.channels) {
        PrintOut(QString());
        PrintOut(c.label + u' ' + c.name);
        PrintOut(QStringLiteral("  Maximum: ") + c.maximum);
        PrintOut(QStringLiteral("  Minimum: ") + c.minimum);
        PrintOut(QStringLiteral("  Average: ") + c.average);
        // Alarm lines appear only for channels whose alarm text is non-empty, so channels without
        // alarms print just the three statistics.
        if (!c.highAlarm.isEmpty())
            PrintOut(QStringLiteral("  High Alarm: ") + c.highAlarm);
        if (!c.lowAlarm.isEmpty())
            PrintOut(QStringLiteral("  Low Alarm: ") + c.lowAlarm);
    }
}

} // namespace

int RunShow(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The .AsmData data file; - reads it from "
                                                "standard input."));
    parser.addOption({QStringLiteral("segment"), QStringLiteral("Only segment K (1 is the first)."),
                      QStringLiteral("K")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Print the summary as JSON (with --samples: one JSON "
                                     "object per sample and line).")});
    parser.addOption({QStringLiteral("samples"),
                      QStringLiteral("Print every sample instead of the summary: CSV as export "
                                     "writes it, or JSON lines with --json.")});
    AddIgnoredDemoOption(parser);
    // A value from ParseCommand ends the command with that exit code; nullopt means carry on with
    // the parsed options.
    if (auto code = ParseCommand(parser, args, QStringLiteral("Shows the summary of a data file.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("show needs exactly one data file"));
        return kExitUsage;
    }
    const QString path = parser.positionalArguments().first();
    CDataloggerDoc doc;
    if (!LoadDataFileOrStandardInput(path, doc))
        return kExitFile;
    const std::uint32_t segments = doc.SegmentCount();
    // By default the range covers all segments; with zero segments every loop below runs zero
    // times.
    std::uint32_t first = 0, last = segments;
    bool segmentOk = true;
    // SegmentOption reports a bad --segment through segmentOk. A nullopt alone cannot tell "not
    // given" from "invalid", so segmentOk is checked afterwards.
    if (const auto chosen = SegmentOption(parser, doc, path, segmentOk)) {
        first = *chosen;
        last = *chosen + 1;
    }
    if (!segmentOk)
        return kExitUsage;
    if (parser.isSet("samples")) {
        QFile out;
        // Standard output is wrapped in a QFile so that write and flush failures can be detected
        // and turned into kExitFile.
        bool ok = out.open(stdout, QIODevice::WriteOnly);
        if (ok && parser.isSet("json")) {
            for (std::uint32_t s = first; ok && s < last; ++s)
                ok = WriteSampleLines(doc, s, out);
        } else if (ok) {
            // The export gets a segment only when --segment was given, and then first already
            // holds it; otherwise nullopt asks for every segment.
            ok = WriteCsvExport(doc, out,
                                parser.isSet("segment") ? std::optional(first) : std::nullopt)
                     .ok;
        }
        // A failed flush counts as a write failure, just like a failed write.
        if (!ok || !out.flush()) {
            PrintError(QStringLiteral("cannot write to standard output"));
            return kExitFile;
        }
        return kExitOk;
    }
    if (parser.isSet("json")) {
        // The indented JSON is trimmed to drop the trailing line break that toJson leaves.
        PrintOut(QString::fromUtf8(
                     QJsonDocument(DatasetJson(doc, first, last)).toJson(QJsonDocument::Indented))
                     .trimmed());
        return kExitOk;
    }
    // With no segments the summary loop prints nothing, so this header line takes its place.
    if (segments == 0)
        PrintOut(doc.m_instrumentName + QStringLiteral(" SUMMARY\n(no samples)"));
    for (std::uint32_t s = first; s < last; ++s) {
        // A blank line separates consecutive segments, with none before the first.
        if (s > first)
            PrintOut(QString());
        PrintSummary(MakeSegmentSummary(doc, s), s, segments);
    }
    return kExitOk;
}

} // namespace qdl::cli
