#include "clicommon.h"
#include "commands.h"
#include "csvexport.h"
#include "datafile.h"
#include "exitcodes.h"
#include "outputpath.h"
#include "savecommand.h"
#include "textexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace qdl::cli {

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
                      QStringLiteral("xls (tab-separated UTF-16 text) or csv (UTF-8; an empty "
                                     "value with the state overload or invalid where the "
                                     "program shows OL or ----); any case."),
                      QStringLiteral("xls|csv"), QStringLiteral("xls")});
    AddQuietOption(parser);
    AddIgnoredDemoOption(parser);
    if (auto code = ParseCommand(parser, args, QStringLiteral("Exports a data file as text.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("export needs exactly one data file"));
        return kExitUsage;
    }
    const QString format = parser.value("format").toLower();
    if (format != u"xls" && format != u"csv") {
        PrintError(
            QStringLiteral("--format must be xls or csv, not '%1'").arg(parser.value("format")));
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
        const FileResult written =
            format == u"csv" ? WriteCsvExport(doc, stdoutFile) : WriteTextExport(doc, stdoutFile);
        if (!written.ok || !stdoutFile.flush()) {
            PrintError(QStringLiteral("cannot write to standard output: ") + written.message);
            return kExitFile;
        }
        return kExitOk;
    }
    const FileResult written =
        format == u"csv" ? SaveCsvExport(doc, out) : SaveTextExport(doc, out);
    if (!written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    PrintOut(out);
    return kExitOk;
}

} // namespace qdl::cli
