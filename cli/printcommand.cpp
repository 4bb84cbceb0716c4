#include "atomicfile.h"
#include "clicommon.h"
#include "commands.h"
#include "datafile.h"
#include "exitcodes.h"
#include "listcells.h"
#include "screensize.h"
#include "tableprinting.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

namespace qdl::cli {

namespace {

const char kDescription[] =
    "Prints the summary or the data list of a data file to a PDF, exactly as printing that "
    "tab does (A4 portrait, 1200 dpi). The layouts scale with the screen size, which is a "
    "fixed 1920 x 1080 here, so reports are the same on every machine.";

// What the printer wrote, when it is a whole PDF: the printer reports no write failure,
// so a full disk shows only as a file that stops before its end marker.
std::optional<QByteArray> WholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || !bytes.startsWith("%PDF-") ||
        !bytes.trimmed().endsWith("%%EOF"))
        return std::nullopt;
    return bytes;
}

FileResult WriteOutput(const QString& out, const QByteArray& bytes) {
    AtomicFile file(out);
    FileResult r = file.Open();
    if (!r.ok)
        return r;
    if (FileResult w = file.Write(bytes); !w.ok)
        return w;
    return file.Commit();
}

} // namespace

int RunPrint(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .AsmData data file."));
    parser.addOption({QStringLiteral("tab"), QStringLiteral("The tab to print: summary or list."),
                      QStringLiteral("TAB")});
    parser.addOption({QStringLiteral("segment"),
                      QStringLiteral("The segment K to print (1 is the first; default 1)."),
                      QStringLiteral("K")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The PDF file to write."),
                      QStringLiteral("OUT.pdf")});
    if (auto code = ParseCommand(parser, args, QString::fromLatin1(kDescription)))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("print needs exactly one data file"));
        return kExitUsage;
    }
    const QString tab = parser.value(QStringLiteral("tab"));
    if (tab != u"summary" && tab != u"list") {
        PrintError(QStringLiteral("--tab must be summary or list"));
        return kExitUsage;
    }
    const QString out = parser.value(QStringLiteral("output"));
    if (out.isEmpty()) {
        PrintError(QStringLiteral("print needs -o OUT.pdf"));
        return kExitUsage;
    }
    const QString path = parser.positionalArguments().first();
    CDataloggerDoc doc;
    if (!LoadDataFileArgument(path, doc))
        return kExitFile;
    doc.m_currentSegment = 0;
    bool segmentOk = true;
    if (const auto chosen = SegmentOption(parser, doc, path, segmentOk))
        doc.m_currentSegment = static_cast<int>(*chosen);
    if (!segmentOk)
        return kExitUsage;

    // The printer writes a file of its own; the PDF reaches the target through a
    // temporary file renamed over it once complete, so the target is whole or untouched.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        PrintError(QStringLiteral("%1: cannot be written: no temporary folder (%2)")
                       .arg(out, scratch.errorString()));
        return kExitFile;
    }
    const QString rendered = scratch.filePath(QStringLiteral("print.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(rendered);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    printer.setDocName(doc.m_instrumentName + (tab == u"summary" ? QStringLiteral(" SUMMARY")
                                                                 : QStringLiteral(" Data List")));
    const QSize screen = ScreenSize();
    bool printed = false;
    if (tab == u"summary") {
        printed = PrintSummary(printer, doc, screen);
    } else {
        const ListCells cells(doc, static_cast<std::uint32_t>(doc.m_currentSegment));
        printed = PrintList(printer, cells, ListHeaders(doc), CurrentLocalTime());
    }
    const std::optional<QByteArray> pdf = printed ? WholePdf(rendered) : std::nullopt;
    if (!pdf) {
        PrintError(QStringLiteral("%1: cannot be written: the PDF could not be made (the "
                                  "temporary folder is full or cannot be written)")
                       .arg(out));
        return kExitFile;
    }
    if (const FileResult written = WriteOutput(out, *pdf); !written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    return kExitOk;
}

} // namespace qdl::cli
