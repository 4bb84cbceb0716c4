#include "graphtexts.h"

#include <QFontMetrics>
#include <QPainter>

namespace qdl::graph {

namespace {

// Time labels change with every zoom and scroll; past this many the kept texts start over.
constexpr qsizetype kMostKept = 512;

} // namespace

void KeptTexts::UseFont(const QFont& font) {
    if (font == m_font && m_ascent != 0)
        return;
    m_font = font;
    m_kept.clear();
    m_ascent = QFontMetrics(font).ascent();
    const QFontMetricsF exact(font);
    m_cellAscent = exact.ascent();
    m_cellHeight = exact.ascent() + exact.descent();
}

void KeptTexts::Draw(QPainter& p, int x, int y, const QString& text, bool kept) {
    if (text.isEmpty())
        return;
    UseFont(p.font());
    const int baseline = y + m_ascent;
    if (!kept) {
        p.drawText(QPoint(x, baseline), text);
        return;
    }
    auto it = m_kept.find(text);
    if (it == m_kept.end()) {
        if (m_kept.size() >= kMostKept)
            m_kept.clear();
        Kept k;
        k.glyphs = QStaticText(text);
        k.glyphs.setTextFormat(Qt::PlainText);
        k.glyphs.prepare(QTransform(), m_font);
        k.width = QFontMetricsF(m_font).horizontalAdvance(text);
        it = m_kept.insert(text, std::move(k));
    }
    // The glyphs are placed by their cell's top, one exact ascent above the baseline.
    const QPointF top(x, baseline - m_cellAscent);
    if (p.backgroundMode() == Qt::OpaqueMode) {
        p.fillRect(QRectF(top, QSizeF(it->width, m_cellHeight)), p.background());
        p.setBackgroundMode(Qt::TransparentMode);
        p.drawStaticText(top, it->glyphs);
        p.setBackgroundMode(Qt::OpaqueMode);
        return;
    }
    p.drawStaticText(top, it->glyphs);
}

} // namespace qdl::graph
