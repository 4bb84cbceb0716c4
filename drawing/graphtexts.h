// The graph's label and caption texts, shaped once and kept from paint to paint: the
// same value and time labels, captions and legend come back in every paint, and shaping
// them again cost more than drawing them.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;

namespace qdl::graph {

class KeptTexts {
public:
    // Draws text in the painter's font and pen with its cell's top-left corner at (x, y),
    // on an opaque cell of the background colour in opaque mode, as drawText does. From
    // the kept glyphs when kept is set (a raster image, where they give the same pixels);
    // otherwise as text, so printers, PDF and SVG files get text and not outlines.
    void Draw(QPainter& p, int x, int y, const QString& text, bool kept);

private:
    struct Kept {
        QStaticText glyphs;
        double width = 0;
    };
    void UseFont(const QFont& font);

    QFont m_font; // the font the kept texts are shaped in
    int m_ascent = 0;
    double m_cellAscent = 0; // of the opaque cell, in the font's exact metrics
    double m_cellHeight = 0;
    QHash<QString, Kept> m_kept;
};

} // namespace qdl::graph
