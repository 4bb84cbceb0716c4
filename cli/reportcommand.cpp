/*
 * Writes the PDF report of a recording. RunReport checks the options and refuses an output that is
 * the data file itself. It then loads the document and fills ReportOptions with the segment, the
 * activation energy and the time of making. SaveReportPdf receives all of it, and its result
 * decides the exit code.
 */
#include "clicommon.h"
#include "commands.h"
#include "datafile.h"
#include "exitcodes.h"
#include "outputpath.h"
#include "reportpage.h"

#include <QFile>
#include <cmath>

namespace qdl::cli {

namespace {

const char kReportDescription[] =
    "Writes the report of a recording as a PDF (A4 portrait): for every segment (or the one "
    "chosen) a heading, the graph and per channel its maximum, minimum, average of the "
    "readings that count, mean kinetic temperature (temperature channels) and, where an alarm "
    "is enabled, the time beyond each limit, the excursions and the result.";

} // namespace

int RunReport(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .AsmData data file."));
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The PDF file to write."),
                      QStringLiteral("OUT.pdf")});
    parser.addOption({QStringLiteral("segment"),
                      QStringLiteral("Only segment K (1 is the first; default every segment)."),
                      QStringLiteral("K")});
    parser.addOption(
        {QStringLiteral("activation-energy"),
         QStringLiteral("The activation energy for the mean kinetic temperature, in kJ/mol "
                        "(default 83.144, that is dH/R = 10000 K)."),
         QStringLiteral("KJ_PER_MOL")});
    if (auto code = ParseCommand(parser, args, QString::fromLatin1(kReportDescription)))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("report needs exactly one data file"));
        return kExitUsage;
    }
    const QString out = parser.value(QStringLiteral("output"));
    if (out.isEmpty()) {
        PrintError(QStringLiteral("report needs -o OUT.pdf"));
        return kExitUsage;
    }
    ReportOptions options;
    // Only a given value replaces the default in ReportOptions. Text that is not a number,
    // infinities, NaN, zero and negatives are usage errors. For the default: 83.144 kJ/mol divided
    // by R, about 8.3144 J/(mol K), gives 10000 K.
    if (parser.isSet(QStringLiteral("activation-energy"))) {
        bool number = false;
        const double energy = parser.value(QStringLiteral("activation-energy")).toDouble(&number);
        if (!number || !std::isfinite(energy) || energy <= 0) {
            PrintError(QStringLiteral("--activation-energy must be a positive number of kJ/mol"));
            return kExitUsage;
        }
        options.activationEnergy = energy;
    }
    const QString path = parser.positionalArguments().first();
    // Checked before loading, by device and inode, so a symbolic or hard link to the data file is
    // caught too; an output that does not yet exist never matches.
    if (SameFile(out, path)) {
        PrintError(
            QStringLiteral("%1 is the data file itself; the report would overwrite it").arg(out));
        return kExitUsage;
    }
    CDataloggerDoc doc;
    if (!LoadDataFileArgument(path, doc))
        return kExitFile;
    bool segmentOk = true;
    // The optional itself is stored: without --segment it stays empty, which the option's help
    // describes as every segment.
    options.segment = SegmentOption(parser, doc, path, segmentOk);
    if (!segmentOk)
        return kExitUsage;
    // The time is taken once here and travels to the report inside the options.
    options.madeAt = CurrentLocalTime();

    if (const FileResult written = SaveReportPdf(FilePath(NativeArgument(out), out), doc, options);
        !written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    return kExitOk;
}

} // namespace qdl::cli
