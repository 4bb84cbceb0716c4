/*
 * Implements the export command: it checks that the format and its csv-only options agree, works
 * out where the output goes, refuses an output that is the data file itself, then loads the data
 * file (or standard input) into a CDataloggerDoc and writes it as tab-separated text, csv or an
 * xlsx workbook. The export goes either to standard output, through a QFile opened on stdout, or
 * to a file named both by its QString path and by its native bytes, which the save helpers take
 * together. Option errors end with kExitUsage; unreadable inputs, missing folders and unwritable
 * outputs end with kExitFile.
 */
#include "atomicfile.h"
#include "clicommon.h"
#include "commands.h"
#include "csvexport.h"
#include "datafile.h"
#include "exitcodes.h"
#include "outputpath.h"
#include "savecommand.h"
#include "spreadsheetcsv.h"
#include "textexport.h"
#include "workbookexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

namespace qdl::cli {

namespace {

// The output's path as the system's bytes, built from the arguments' own bytes the way
// the QString path is built, so a name that is not valid text keeps its bytes.
QByteArray NativeOutput(const QString& path, const QString& given, const QString& format) {
    const QByteArray input = NativeArgument(path);
    // lastIndexOf gives -1 when there is no slash, so mid(0) takes the whole argument as the name;
    // e.g. 'logs/run.2.AsmData' gives slash 4 and name 'run.2.AsmData'.
    const qsizetype slash = input.lastIndexOf('/');
    QByteArray name = input.mid(slash + 1);
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name.truncate(dot);
    name += '.' + format.toLatin1();
    if (given.isEmpty())
        return slash < 0 ? name : input.left(slash + 1) + name;
    const QByteArray folder = NativeArgument(given);
    // An -o that does not name a folder is the output exactly as given, with no extension added.
    if (!NamesFolder(given))
        return folder;
    // A folder given with or without a trailing slash gets exactly one separator before the name.
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Compares device and inode numbers, so a link or another spelling of the same file counts as the
// same; if either stat fails, for example because the output does not exist yet, the result is
// false.
bool SameNativeFile(const QByteArray& a, const QByteArray& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

// Returns an ExitCode; every option check comes before the data file is read, so a usage error
// reads nothing.
int RunExport(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The .AsmData data file; - reads it from "
                                                "standard input."));
    parser.addOption({{"o", "output"},
                      QStringLiteral("The file to write, a folder to write it into (with the "
                                     "data file's name and the format's extension, the "
                                     "default beside the data file), or - for standard "
                                     "output (the default when the data file comes from "
                                     "standard input)."),
                      QStringLiteral("OUT")});
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("xls (tab-separated UTF-16 text), csv (UTF-8; an empty "
                                     "value with the state overload or invalid where the "
                                     "program shows OL or ----) or xlsx (a workbook with "
                                     "typed cells and a chart per segment); any case."),
                      QStringLiteral("xls|csv|xlsx"), QStringLiteral("xls")});
    parser.addOption(
        {QStringLiteral("bom"), QStringLiteral("csv: start with the UTF-8 byte-order mark, so "
                                               "spreadsheet programs read the text as UTF-8.")});
    parser.addOption(
        {QStringLiteral("spreadsheet"),
         QStringLiteral("csv: for spreadsheet programs: local times as YYYY-MM-DD HH:MM:SS "
                        "without the UTC offset, which they read as dates, and the UTF-8 "
                        "byte-order mark. The default form suits scripts.")});
    AddQuietOption(parser);
    AddIgnoredDemoOption(parser);
    if (auto code = ParseCommand(parser, args, QStringLiteral("Exports a data file as text.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("export needs exactly one data file"));
        return kExitUsage;
    }
    // The format is compared lowercased, so XLSX or Csv are accepted, but the error quotes the
    // value as typed.
    const QString format = parser.value("format").toLower();
    if (format != u"xls" && format != u"csv" && format != u"xlsx") {
        PrintError(QStringLiteral("--format must be xls, csv or xlsx, not '%1'")
                       .arg(parser.value("format")));
        return kExitUsage;
    }
    const bool bom = parser.isSet("bom");
    if (bom && format != u"csv") {
        PrintError(QStringLiteral("--bom goes with --format csv only"));
        return kExitUsage;
    }
    const bool spreadsheet = parser.isSet("spreadsheet");
    if (spreadsheet && format != u"csv") {
        PrintError(QStringLiteral("--spreadsheet goes with --format csv only"));
        return kExitUsage;
    }
    const QString path = parser.positionalArguments().first();
    const bool fromStdin = path == kStandardInputArgument;
    // Reading standard input with no -o sends the export to standard output; otherwise the -o
    // value is used as is, and it is empty when -o is not given.
    const QString given =
        fromStdin && !parser.isSet("output") ? QStringLiteral("-") : parser.value("output");
    const bool toStdout = given == u"-";
    // Piped in, the data file has no name to give the export.
    if (fromStdin && !toStdout && (given.isEmpty() || NamesFolder(given))) {
        PrintError(QStringLiteral("with the data file on standard input, -o names the file "
                                  "to write (or - for standard output), not a folder"));
        return kExitUsage;
    }
    // completeBaseName drops only the last suffix, the same cut NativeOutput makes at the last
    // dot, so both forms of the path name the same file.
    const QString defaultName = QFileInfo(path).completeBaseName() + u'.' + format;
    QString out;
    QByteArray nativeOut;
    if (!toStdout) {
        if (given.isEmpty()) {
            // No -o: the export goes into the data file's own folder.
            out = QFileInfo(path).dir().filePath(defaultName);
        } else {
            if (const auto missing = MissingFolderError(given)) {
                PrintError(QStringLiteral("-o: ") + *missing);
                return kExitFile;
            }
            out = OutputIn(given, defaultName);
        }
        // Both forms are kept: out for messages and the Qt checks, nativeOut so that the file is
        // created under the argument's exact bytes.
        nativeOut = NativeOutput(path, given, format);
        // By identity, not by spelling: a link or another path to the data file is the
        // data file.
        if (!fromStdin &&
            (SameFile(out, path) || SameNativeFile(nativeOut, NativeArgument(path)))) {
            PrintError(QStringLiteral("%1 is the data file itself; the export would overwrite it")
                           .arg(out));
            return kExitUsage;
        }
    }
    CDataloggerDoc doc;
    // Loading comes only after every path check has passed.
    if (!LoadDataFileOrStandardInput(path, doc))
        return kExitFile;
    // Shared by both destinations: --spreadsheet picks the spreadsheet writer, which takes no bom
    // flag; otherwise the plain csv writer gets the bom choice.
    const auto writeCsv = [&doc, bom, spreadsheet](QIODevice& device) {
        return spreadsheet ? WriteSpreadsheetCsv(doc, device)
                           : WriteCsvExport(doc, device, std::nullopt, bom);
    };
    if (toStdout) {
        QFile stdoutFile;
        // The QFile wraps the process's stdout stream rather than a named file.
        if (!stdoutFile.open(stdout, QIODevice::WriteOnly)) {
            PrintError(QStringLiteral("cannot write to standard output"));
            return kExitFile;
        }
        const FileResult written = format == u"xlsx"  ? WriteWorkbook(doc, stdoutFile)
                                   : format == u"csv" ? writeCsv(stdoutFile)
                                                      : WriteTextExport(doc, stdoutFile);
        // A failed flush counts as a write failure, because buffered bytes can still fail to go
        // out after every write call succeeded; the message printed is then written.message.
        if (!written.ok || !stdoutFile.flush()) {
            PrintError(QStringLiteral("cannot write to standard output: ") + written.message);
            return kExitFile;
        }
        return kExitOk;
    }
    // The output is named by its bytes: a name that is not valid text keeps them.
    const FilePath target(nativeOut, out);
    // The spreadsheet test must come before the csv test, since format is always csv when
    // spreadsheet is set; the spreadsheet form goes through WriteFileAtomically with the shared
    // lambda.
    const FileResult written = format == u"xlsx"  ? SaveWorkbook(doc, target)
                               : spreadsheet      ? WriteFileAtomically(target, writeCsv)
                               : format == u"csv" ? SaveCsvExport(doc, target, bom)
                                                  : SaveTextExport(doc, target);
    if (!written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    // The path is printed only for a file; in the stdout branch the export itself is the output.
    PrintOut(out);
    return kExitOk;
}

} // namespace qdl::cli
