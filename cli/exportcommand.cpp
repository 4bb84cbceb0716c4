#include "clicommon.h"
#include "commands.h"
#include "datafile.h"
#include "exitcodes.h"
#include "savecommand.h"

#include <QDir>
#include <QFileInfo>

namespace qdl::cli {

int RunExport(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .AsmData data file."));
    parser.addOption({{"o", "output"},
                      QStringLiteral("The file to write; default: the data file's name with "
                                     "the format's extension."),
                      QStringLiteral("OUT")});
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("xls (tab-separated UTF-16 text) or csv."),
                      QStringLiteral("xls|csv"), QStringLiteral("xls")});
    if (auto code = ParseCommand(parser, args, QStringLiteral("Exports a data file as text.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("export needs exactly one data file"));
        return kExitUsage;
    }
    const QString format = parser.value("format");
    if (format != u"xls" && format != u"csv") {
        PrintError(QStringLiteral("--format must be xls or csv, not '%1'").arg(format));
        return kExitUsage;
    }
    const QString path = parser.positionalArguments().first();
    QString out = parser.value("output");
    if (out.isEmpty()) {
        const QFileInfo info(path);
        out = info.dir().filePath(info.completeBaseName() + u'.' + format);
    }
    if (QFileInfo(out).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
        PrintError(QStringLiteral("the export would overwrite its data file"));
        return kExitUsage;
    }
    CDataloggerDoc doc;
    const FileResult loaded = LoadDataFile(NativeArgument(path), path, doc);
    if (!loaded.ok) {
        PrintError(QStringLiteral("%1: %2").arg(path, loaded.message));
        return kExitFile;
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
