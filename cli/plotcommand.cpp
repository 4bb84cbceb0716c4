/*
 * Renders a data file's graph as a PNG, SVG or PDF picture, the format taken only from the
 * output's suffix. RunPlot checks the options, loads the document and picks the segment. Write
 * then sets up a painter on an image, an SVG generator or a PDF writer, and Draw paints the graph
 * through it. The picture is made in a memory buffer and only then copied into an AtomicFile,
 * whose commit replaces the target.
 */
#include "atomicfile.h"
#include "clicommon.h"
#include "commands.h"
#include "datafile.h"
#include "exitcodes.h"
#include "graphpainter.h"
#include "graphstate.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace qdl::cli {

namespace {

enum class Format { Png, Svg, Pdf };

// The suffix is compared in lower case, so "OUT.PNG" is accepted; a name without a suffix gives
// nullopt.
std::optional<Format> FormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return Format::Png;
    if (suffix == u"svg")
        return Format::Svg;
    if (suffix == u"pdf")
        return Format::Pdf;
    return std::nullopt;
}

// Draws the picture onto a painter of the given output; the painter's unit is one pixel
// of the graph's client area in every format.
bool Draw(QPainter& painter, QSize size, const CDataloggerDoc& doc, GraphState& state) {
    if (!painter.isActive())
        return false;
    // When PaintGraph reports no graph, the whole area is filled with the button-face colour, so
    // the output is still a complete blank panel.
    if (!graph::PaintGraph(painter, size, doc, state, graph::ButtonFaceColour()))
        painter.fillRect(QRect(QPoint(0, 0), size), graph::ButtonFaceColour());
    // end() finishes the output, and its result is what Draw returns, so a failed finish counts as
    // a failed drawing.
    return painter.end();
}

// Draws into the device: the temporary file that replaces the target once complete.
bool Write(Format format, QIODevice& device, QSize size, const CDataloggerDoc& doc,
           GraphState& state) {
    switch (format) {
    case Format::Png: {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        // The && order means painting has ended inside Draw before the image is encoded, and a
        // failed drawing skips the save.
        return Draw(painter, size, doc, state) && image.save(&device, "PNG");
    }
    case Format::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(doc.m_instrumentName);
        QPainter painter(&svg);
        return Draw(painter, size, doc, state);
    }
    case Format::Pdf: {
        // One page of the client area's size, one point per pixel.
        QPdfWriter pdf(&device);
        // At 72 dpi one device unit is one point, so a 1000x700 size gives a 1000 by 700 point
        // page filled edge to edge.
        pdf.setResolution(72);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(
            QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setTitle(doc.m_instrumentName);
        QPainter painter(&pdf);
        return Draw(painter, size, doc, state);
    }
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

} // namespace

int RunPlot(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .AsmData data file."));
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The picture to write: OUT.png, OUT.svg or OUT.pdf."),
                      QStringLiteral("OUT")});
    parser.addOption({QStringLiteral("size"),
                      QStringLiteral("The graph window's client size (default 1000x700)."),
                      QStringLiteral("WxH"), QStringLiteral("1000x700")});
    parser.addOption({QStringLiteral("segment"),
                      QStringLiteral("The segment to draw (1 is the first, the default)."),
                      QStringLiteral("K")});
    if (auto code = ParseCommand(parser, args,
                                 QStringLiteral("Draws the graph of a data file as a picture.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("plot needs exactly one data file"));
        return kExitUsage;
    }
    if (!parser.isSet("output")) {
        PrintError(QStringLiteral("plot needs -o OUT.png, OUT.svg or OUT.pdf"));
        return kExitUsage;
    }
    const QString out = parser.value("output");
    const std::optional<Format> format = FormatOf(out);
    if (!format) {
        PrintError(QStringLiteral("-o must name a .png, .svg or .pdf file"));
        return kExitUsage;
    }
    // One to five digits per side keeps toInt in range, and the 20000 limit then rejects values
    // such as "99999x10". No match leaves width 0, which fails the check.
    static const QRegularExpression kSize(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch size = kSize.match(parser.value("size"));
    const int width = size.hasMatch() ? size.captured(1).toInt() : 0;
    const int height = size.hasMatch() ? size.captured(2).toInt() : 0;
    if (width < 1 || height < 1 || width > 20000 || height > 20000) {
        PrintError(QStringLiteral("--size must be WxH, each from 1 to 20000 pixels"));
        return kExitUsage;
    }

    const QString path = parser.positionalArguments().first();
    CDataloggerDoc doc;
    if (!LoadDataFileArgument(path, doc))
        return kExitFile;
    bool segmentOk = true;
    GraphState state;
    // Without --segment the state keeps its own segment; a bad value clears segmentOk.
    // ResetForSegment runs only after the choice is final.
    if (const auto chosen = SegmentOption(parser, doc, path, segmentOk))
        state.m_segment = *chosen;
    if (!segmentOk)
        return kExitUsage;
    state.ResetForSegment(doc);
    // Drawn into a temporary file that replaces the target only once it is complete and
    // on disk, so a full disk leaves no empty picture and an older one stays as it was.
    // The picture is made in memory first: its writers ignore short writes.
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    AtomicFile file(FilePath(NativeArgument(out), out));
    FileResult written = file.Open();
    // A failed drawing becomes the file's failure and discards the temporary file, so the target
    // is untouched. Each later step runs only while written.ok still holds.
    if (written.ok && !Write(*format, picture, QSize(width, height), doc, state)) {
        written = file.Failure(QStringLiteral("the picture could not be drawn"));
        file.Discard();
    }
    if (written.ok)
        written = file.Write(picture.data());
    if (written.ok)
        written = file.Commit();
    if (!written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    return kExitOk;
}

} // namespace qdl::cli
