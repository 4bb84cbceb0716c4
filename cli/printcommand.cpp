/*
 * Prints a data file's summary tab or data list to an A4 PDF. RunPrint validates --tab, -o and
 * --segment and renders through a QPdfWriter into a memory buffer. It checks that the bytes form a
 * whole PDF, and only then writes them through AtomicFile via WriteOutput. The writer lives in its
 * own block so that it is gone before the bytes are inspected.
 */
#include "atomicfile.h"
#include "clicommon.h"
#include "commands.h"
#include "datafile.h"
#include "exitcodes.h"
#include "listcells.h"
#include "screensize.h"
#include "tableprinting.h"
#include "writefailure.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace qdl::cli {

namespace {

const char kDescription[] =
    "Prints the summary or the data list of a data file to a PDF, exactly as printing that "
    "tab does (A4 portrait, 1200 dpi). The layouts scale with the screen size, which is a "
    "fixed 1920 x 1080 here, so reports are the same on every machine.";

// What the PDF writer made, when it is a whole PDF: the writer reports no failure of its
// own, so a document it could not finish shows only as bytes without the end marker.
std::optional<QByteArray> WholePdf(const QByteArray& bytes) {
    // trimmed() lets trailing whitespace after the marker pass; an empty buffer or one lacking
    // either marker counts as no PDF.
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return std::nullopt;
    return bytes;
}

FileResult WriteOutput(const QString& out, const QByteArray& bytes) {
    AtomicFile file(FilePath(NativeArgument(out), out));
    // Each step returns the first failure it meets; Commit is reached only after Open and Write
    // succeeded.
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
    // Without --tab the value is empty and fails this check, so the option is in effect required.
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
    std::uint32_t segment = 0;
    bool segmentOk = true;
    if (const auto chosen = SegmentOption(parser, doc, path, segmentOk))
        segment = *chosen;
    if (!segmentOk)
        return kExitUsage;

    // Made in memory and written through the atomic file, so the target is whole or untouched.
    QBuffer rendered;
    rendered.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        QPdfWriter printer(&rendered);
        printer.setResolution(1200);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        printer.setTitle(doc.m_instrumentName + (tab == u"summary" ? QStringLiteral(" SUMMARY")
                                                                   : QStringLiteral(" Data List")));
        printer.setCreator(QStringLiteral("Quorvane Datalogger"));
        // A fixed screen size, not the host's, keeps the layouts the same on every machine.
        const QSize screen = ScreenSize();
        if (tab == u"summary") {
            printed = PrintSummary(printer, doc, segment, screen);
        } else {
            // The list tab builds its cells for the chosen segment, and PrintList is also given
            // the current local time.
            const ListCells cells(doc, segment);
            printed = PrintList(printer, cells, ListHeaders(doc), CurrentLocalTime());
        }
    }
    // A false print result and incomplete bytes both lead to the same "could not be made" error
    // and kExitFile, and no target file is opened.
    const std::optional<QByteArray> pdf = printed ? WholePdf(rendered.data()) : std::nullopt;
    if (!pdf) {
        PrintError(CannotWriteText(out, QStringLiteral("the PDF could not be made")));
        return kExitFile;
    }
    if (const FileResult written = WriteOutput(out, *pdf); !written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    return kExitOk;
}

} // namespace qdl::cli
