/*
 * Paints a colour swatch: the stored colour fills a rectangle framed by a one-pixel black pen.
 */
#include "colstatic.h"

#include <QPainter>

namespace qdl {

CCOLStatic::CCOLStatic(QWidget* parent) : QWidget(parent) {
    setMinimumSize(40, 18);
}

void CCOLStatic::SetColour(const QColor& colour) {
    m_colour = colour;
    // Schedules a repaint; nothing is drawn here.
    update();
}

void CCOLStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_colour);
    // From (1, 1) to (width - 1, height - 1), frame included.
    p.drawRect(1, 1, width() - 3, height() - 3);
}

} // namespace qdl
