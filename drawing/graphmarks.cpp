#include "graphmarks.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace qdl::graph {

namespace {

// Whether stamping into the painter's image gives the same pixels the painter would draw:
// a 32-bit image of its own (not shared, or writing would detach it from the painter), no
// transform, plain opaque source-over drawing.
QImage* StampableImage(QPainter& p, bool painterClips) {
    if (painterClips || p.device() == nullptr || p.device()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(p.device());
    const QImage::Format f = image->format();
    const bool rgb32 = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
                       f == QImage::Format_ARGB32_Premultiplied;
    if (!rgb32 || !image->isDetached() || image->devicePixelRatio() != 1.0 ||
        !p.transform().isIdentity() || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

} // namespace

void MarkStamp::Begin(QPainter& p, const QRect& clip, bool painterClips) {
    m_pixels.resize(0);
    m_dots.resize(0);
    m_bits = nullptr;
    m_reach = clip.adjusted(-2, -2, 2, 2);
    if (QImage* image = StampableImage(p, painterClips)) {
        m_clip = clip & image->rect();
        m_stride = image->bytesPerLine();
        m_bits = image->bits();
    }
}

void MarkStamp::Row(int x0, int x1, int y) {
    if (y < m_clip.top() || y > m_clip.bottom())
        return;
    x0 = std::max(x0, m_clip.left());
    x1 = std::min(x1, m_clip.right());
    auto* line = reinterpret_cast<unsigned*>(m_bits + y * m_stride);
    for (int x = x0; x <= x1; ++x)
        line[x] = m_pixel;
}

void MarkStamp::Segment(QPoint at) {
    // A mark wholly outside the plot draws nothing; a reading far beyond the rows sits at
    // the ends of int, where the offsets below would overflow.
    if (!m_reach.contains(at))
        return;
    if (m_bits) {
        Row(at.x() - 1, at.x() + 1, at.y() - 1);
        Row(at.x() - 1, at.x() + 1, at.y() + 1);
        return;
    }
    for (int dx = -1; dx <= 1; ++dx) {
        m_pixels.append(at + QPoint(dx, -1));
        m_pixels.append(at + QPoint(dx, 1));
    }
}

void MarkStamp::Circle(QPoint at) {
    if (!m_reach.contains(at))
        return;
    if (m_bits) {
        // Two crossing bars: 2 x 4 and 4 x 2 pixels.
        Row(at.x() - 1, at.x(), at.y() - 2);
        Row(at.x() - 2, at.x() + 1, at.y() - 1);
        Row(at.x() - 2, at.x() + 1, at.y());
        Row(at.x() - 1, at.x(), at.y() + 1);
        return;
    }
    m_dots.append(QRect(at.x() - 1, at.y() - 2, 2, 4));
    m_dots.append(QRect(at.x() - 2, at.y() - 1, 4, 2));
}

void MarkStamp::Finish(QPainter& p, const QColor& colour) {
    if (m_bits)
        return;
    if (!m_pixels.isEmpty()) {
        p.setPen(QPen(colour, 1, Qt::SolidLine));
        p.drawPoints(m_pixels.constData(), static_cast<int>(m_pixels.size()));
    }
    if (!m_dots.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRects(m_dots.constData(), static_cast<int>(m_dots.size()));
        p.setBrush(Qt::NoBrush);
    }
    m_pixels.resize(0);
    m_dots.resize(0);
}

} // namespace qdl::graph
