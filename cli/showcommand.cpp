#include "clicommon.h"
#include "commands.h"
#include "datafile.h"
#include "exitcodes.h"
#include "summarylines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qdl::cli {

namespace {

QJsonObject SummaryJson(const SegmentSummary& s, std::uint32_t segment) {
    QJsonArray channels;
    for (const SummaryChannel& c : s.channels) {
        QJsonObject o{{"channel", c.label},
                      {"name", c.name},
                      {"maximum", c.maximum},
                      {"minimum", c.minimum},
                      {"average", c.average}};
        if (!c.highAlarm.isEmpty())
            o["highAlarm"] = c.highAlarm;
        if (!c.lowAlarm.isEmpty())
            o["lowAlarm"] = c.lowAlarm;
        channels.append(o);
    }
    return {{"segment", int(segment + 1)},
            {"samplingRate", s.samplingRate.trimmed()},
            {"samples", s.samples.trimmed()},
            {"startTime", s.startTime.trimmed()},
            {"endTime", s.endTime.trimmed()},
            {"logTime", s.logTime.trimmed()},
            {"channels", channels}};
}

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
        if (!c.highAlarm.isEmpty())
            PrintOut(QStringLiteral("  High Alarm: ") + c.highAlarm);
        if (!c.lowAlarm.isEmpty())
            PrintOut(QStringLiteral("  Low Alarm: ") + c.lowAlarm);
    }
}

} // namespace

int RunShow(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .AsmData data file."));
    parser.addOption({QStringLiteral("segment"), QStringLiteral("Only segment K (1 is the first)."),
                      QStringLiteral("K")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the summary as JSON.")});
    if (auto code = ParseCommand(parser, args, QStringLiteral("Shows the summary of a data file.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("show needs exactly one data file"));
        return kExitUsage;
    }
    const QString path = parser.positionalArguments().first();
    CDataloggerDoc doc;
    const FileResult loaded = LoadDataFile(NativeArgument(path), path, doc);
    if (!loaded.ok) {
        PrintError(QStringLiteral("%1: %2").arg(path, loaded.message));
        return kExitFile;
    }
    const std::uint32_t segments = doc.SegmentCount();
    std::uint32_t first = 0, last = segments;
    if (parser.isSet("segment")) {
        bool ok = false;
        const uint k = parser.value("segment").toUInt(&ok);
        if (!ok || k < 1 || k > segments) {
            PrintError(QStringLiteral("--segment must be between 1 and %1").arg(segments));
            return kExitUsage;
        }
        first = k - 1;
        last = k;
    }
    if (parser.isSet("json")) {
        QJsonArray list;
        for (std::uint32_t s = first; s < last; ++s)
            list.append(SummaryJson(MakeSegmentSummary(doc, s), s));
        const QJsonObject root{{"instrument", doc.m_instrumentName},
                               {"segmentCount", int(segments)},
                               {"sampleCount", double(doc.SampleCount())},
                               {"segments", list}};
        PrintOut(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
        return kExitOk;
    }
    if (segments == 0)
        PrintOut(doc.m_instrumentName + QStringLiteral(" SUMMARY\n(no samples)"));
    for (std::uint32_t s = first; s < last; ++s) {
        if (s > first)
            PrintOut(QString());
        PrintSummary(MakeSegmentSummary(doc, s), s, segments);
    }
    return kExitOk;
}

} // namespace qdl::cli
