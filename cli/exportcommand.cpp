#include "clicommon.h"
#include "commands.h"
#include "csvexport.h"
#include "datafile.h"
#include "exitcodes.h"
#include "outputpath.h"
#include "savecommand.h"
#include "textexport.h"
#include "workbookexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace qdl::cli {

namespace {

// The workbook library writes only to a path: a private temporary file, then its bytes.
FileResult CopyWorkbook(const CDataloggerDoc& doc, QIODevice& out) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    if (!dir.isValid())
        return FileResult::Failure(FileStatus::IoError, dir.errorString());
    if (FileResult r = SaveWorkbook(doc, path); !r.ok)
        return r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::Failure(FileStatus::IoError, file.errorString());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return FileResult::Failure(FileStatus::IoError, out.errorString());
    }
    return FileResult::Success();
}

} // namespace

int RunExport(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .AsmData data file."));
    parser.addOption({{"o", "output"},
                      QStringLiteral("The file to write, a folder to write it into (with the "
                                     "data file's name and the format's extension, the "
                                     "default beside the data file), or - for standard "
                                     "output."),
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
    AddQuietOption(parser);
    AddIgnoredDemoOption(parser);
    if (auto code = ParseCommand(parser, args, QStringLiteral("Exports a data file as text.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("export needs exactly one data file"));
        return kExitUsage;
    }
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
    const QString path = parser.positionalArguments().first();
    const QString given = parser.value("output");
    const bool toStdout = given == u"-";
    const QString defaultName = QFileInfo(path).completeBaseName() + u'.' + format;
    QString out;
    if (!toStdout) {
        if (given.isEmpty()) {
            out = QFileInfo(path).dir().filePath(defaultName);
        } else {
            if (const auto missing = MissingFolderError(given)) {
                PrintError(QStringLiteral("-o: ") + *missing);
                return kExitFile;
            }
            out = OutputIn(given, defaultName);
        }
        // By identity, not by spelling: a link or another path to the data file is the
        // data file.
        if (SameFile(out, path)) {
            PrintError(QStringLiteral("%1 is the data file itself; the export would overwrite it")
                           .arg(out));
            return kExitUsage;
        }
    }
    CDataloggerDoc doc;
    if (!LoadDataFileArgument(path, doc))
        return kExitFile;
    if (toStdout) {
        QFile stdoutFile;
        if (!stdoutFile.open(stdout, QIODevice::WriteOnly)) {
            PrintError(QStringLiteral("cannot write to standard output"));
            return kExitFile;
        }
        const FileResult written = format == u"xlsx" ? CopyWorkbook(doc, stdoutFile)
                                   : format == u"csv"
                                       ? WriteCsvExport(doc, stdoutFile, std::nullopt, bom)
                                       : WriteTextExport(doc, stdoutFile);
        if (!written.ok || !stdoutFile.flush()) {
            PrintError(QStringLiteral("cannot write to standard output: ") + written.message);
            return kExitFile;
        }
        return kExitOk;
    }
    const FileResult written = format == u"xlsx"  ? SaveWorkbook(doc, out)
                               : format == u"csv" ? SaveCsvExport(doc, out, bom)
                                                  : SaveTextExport(doc, out);
    if (!written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    PrintOut(out);
    return kExitOk;
}

} // namespace qdl::cli
