/*
 * Downloads a logger's whole memory into a CDataloggerDoc and saves it as a data file and a text
 * export, plus a CSV (plain or for spreadsheets) and a workbook when asked. Usage mistakes and a
 * missing output folder are found before the link is opened, so they fail before a long download.
 * A non-Ok download outcome maps to an exit code through ExitCodeOf. Files are written through a
 * FilePath that keeps the argument's native bytes, so names that are not valid text still reach
 * distinct files.
 */
#include "atomicfile.h"
#include "clicommon.h"
#include "commands.h"
#include "csvexport.h"
#include "demologgers.h"
#include "downloadoutcomewords.h"
#include "exitcodes.h"
#include "instrumentchoice.h"
#include "instrumentopener.h"
#include "interrupt.h"
#include "loggerlink.h"
#include "outputpath.h"
#include "savecommand.h"
#include "spreadsheetcsv.h"
#include "workbookexport.h"
#include "writefailure.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace qdl::cli {

namespace {

// The base as the system's bytes, built from the argument's own bytes the way the text
// base is built, so a name that is not valid text keeps its bytes.
QByteArray NativeBase(const QString& given, const QString& base, const QString& defaultName) {
    // Without -o, base already lies in the current folder under the default name. With -o "out/",
    // a name for a folder, the result is the bytes of "out/" followed by the default name; with -o
    // data, it is just the bytes of "data".
    if (given.isEmpty())
        return QFile::encodeName(base);
    const QByteArray native = NativeArgument(given);
    if (!NamesFolder(given))
        return native;
    const QByteArray name = QFile::encodeName(defaultName);
    return native.endsWith('/') ? native + name : native + '/' + name;
}

// The three failed-download outcomes share kExitDownload; the return after the switch covers a
// value outside the enumeration.
int ExitCodeOf(DownloadOutcome outcome) {
    switch (outcome) {
    case DownloadOutcome::Ok:
        return kExitOk;
    case DownloadOutcome::Logging:
        return kExitLogging;
    case DownloadOutcome::NoData:
        return kExitNoData;
    case DownloadOutcome::PortNotOpen:
        return kExitPort;
    case DownloadOutcome::Abandoned:
    case DownloadOutcome::Unplugged:
    case DownloadOutcome::BadHeader:
        return kExitDownload;
    }
    return kExitDownload;
}

} // namespace

int RunDownload(const QStringList& args) {
    QCommandLineParser parser;
    AddDemoOption(parser);
    AddInstrumentOptions(parser);
    parser.addOption(
        {{"o", "output"},
         QStringLiteral("Base name of the files written (BASE.AsmData, BASE.xls), or a folder "
                        "(an existing one, or ending in /) to write them into under the "
                        "default base name: model code and local time, in the current folder "
                        "without -o."),
         QStringLiteral("BASE")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("Also write BASE.csv.")});
    parser.addOption({QStringLiteral("bom"),
                      QStringLiteral("With --csv: start BASE.csv with the UTF-8 byte-order "
                                     "mark.")});
    parser.addOption({QStringLiteral("spreadsheet"),
                      QStringLiteral("With --csv: BASE.csv for spreadsheet programs, local times "
                                     "as YYYY-MM-DD HH:MM:SS and the UTF-8 byte-order mark.")});
    parser.addOption({QStringLiteral("xlsx"),
                      QStringLiteral("Also write BASE.xlsx, a workbook with typed cells and a "
                                     "chart per segment.")});
    AddQuietOption(parser);
    AddProgressOption(parser);
    if (auto code = ParseCommand(parser, args,
                                 QStringLiteral("Downloads a logger's whole memory and saves it.")))
        return *code;
    const QString given = parser.value("output");
    // -o '' is set but empty, and is refused; without -o, given is also empty but means the
    // default name.
    if (parser.isSet("output") && given.isEmpty()) {
        PrintError(QStringLiteral("empty output name"));
        return kExitUsage;
    }
    // A folder that is not there is found now, not after a long download.
    if (!given.isEmpty()) {
        // A name for a folder is reported as the option; any other name is reported as the data
        // file it would have written.
        if (const auto missing = MissingFolderError(given)) {
            PrintError(
                NamesFolder(given)
                    ? QStringLiteral("-o: ") + *missing
                    : CannotWriteText(given + QString::fromUtf16(kDataFileSuffix), *missing));
            return kExitFile;
        }
    }
    // With --spreadsheet as well, --bom has no effect: the spreadsheet branch below does not read
    // it.
    if (parser.isSet("bom") && !parser.isSet("csv")) {
        PrintError(QStringLiteral("--bom goes with --csv only"));
        return kExitUsage;
    }
    if (parser.isSet("spreadsheet") && !parser.isSet("csv")) {
        PrintError(QStringLiteral("--spreadsheet goes with --csv only"));
        return kExitUsage;
    }
    const bool quiet = IsQuiet(parser);
    const LoggerCommandStart start = StartLoggerCommand(parser);
    if (!start.record)
        return start.exitCode;
    const InstrumentRecord& chosen = *start.record;
    LoggerLink& link = *start.link;
    if (!link.Open(chosen)) {
        PrintErr(link.OpenError());
        return kExitPort;
    }
    if (!quiet)
        PrintErr(QStringLiteral("Downloading %1 on %2")
                     .arg(chosen.InstrumentName(), DevicePathOf(link.Record())));
    InterruptGuard interrupt([&link] { link.Interrupt(); });
    link.SetProgressLines(WantsProgressLines(parser));
    CDataloggerDoc doc;
    // An empty outcome means the download was interrupted: nothing is saved and the guard's exit
    // code is returned.
    const auto outcome = link.Download(doc, !quiet);
    for (const QString& m : link.Messages())
        PrintErr(m);
    if (!outcome) {
        PrintError(QStringLiteral("interrupted; nothing written"));
        return interrupt.ExitCode();
    }
    if (*outcome != DownloadOutcome::Ok) {
        // Only outcomes the session has not already reported are printed here.
        if (const OutcomeWords words = DescribeOutcome(*outcome); !words.toldBySession)
            PrintError(words.line);
        return ExitCodeOf(*outcome);
    }
    // The default name depends on the instrument name read during the download and on the time the
    // download ended.
    const QString defaultName = DefaultSaveBaseName(doc.m_instrumentName, CurrentLocalTime());
    const QString base =
        given.isEmpty() ? QDir::current().filePath(defaultName) : OutputIn(given, defaultName);
    const QByteArray nativeBase = NativeBase(given, base, defaultName);
    // Written by the name's bytes: QString would put replacement characters in place of
    // bytes that are not valid text, and two such names would meet in one file.
    const FilePath target(nativeBase, base);
    const FileResult saved = SaveDataset(doc, target);
    if (!saved.ok) {
        PrintError(saved.message);
        return kExitFile;
    }
    // Each file written is printed on stdout as it completes. A later CSV or workbook failure
    // exits kExitFile and leaves the files already printed on disk.
    PrintOut(base + QString::fromUtf16(kDataFileSuffix));
    PrintOut(base + QString::fromUtf16(kTextExportSuffix));
    if (parser.isSet("csv")) {
        const bool bom = parser.isSet("bom");
        const bool spreadsheet = parser.isSet("spreadsheet");
        const FileResult csv =
            spreadsheet ? WriteFileAtomically(target + QStringLiteral(".csv"),
                                              [&doc](QIODevice& device) {
                                                  return WriteSpreadsheetCsv(doc, device);
                                              })
                        : SaveCsvExport(doc, target + QStringLiteral(".csv"), bom);
        if (!csv.ok) {
            PrintError(csv.message);
            return kExitFile;
        }
        PrintOut(base + QStringLiteral(".csv"));
    }
    if (parser.isSet("xlsx")) {
        const FileResult workbook = SaveWorkbook(doc, target + QString::fromUtf16(kWorkbookSuffix));
        if (!workbook.ok) {
            PrintError(workbook.message);
            return kExitFile;
        }
        PrintOut(base + QString::fromUtf16(kWorkbookSuffix));
    }
    return kExitOk;
}

} // namespace qdl::cli
