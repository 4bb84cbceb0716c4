/*
 * Stamps the point marks of one channel. Begin decides, once per paint, whether marks are written
 * as pixels straight into the painter's image or collected for the painter. Segment and Circle
 * each add one mark in that way, and Finish draws whatever was collected. On the stamped path, a
 * mark whose point lies in m_inner is written without any cutting; one nearer the edge goes row by
 * row through Row, which cuts it to m_clip.
 */
#include "graphmarks.h"

#include "graphpixels.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace qdl::graph {

// The buffers are emptied but keep their capacity. m_reach extends two pixels past the clip, as
// far as any mark's pixels reach from its point.
void MarkStamp::Begin(QPainter& p, const QRect& clip, bool painterClips) {
    m_pixels.resize(0);
    m_dots.resize(0);
    m_bits = nullptr;
    m_reach = clip.adjusted(-2, -2, 2, 2);
    if (QImage* image = StampableImage(p, painterClips)) {
        m_clip = clip & image->rect();
        m_stride = image->bytesPerLine();
        m_bits = image->bits();
        // A segment mark covers x-1..x+1 and y-1..y+1, and a circle covers x-2..x+1 and y-2..y+1,
        // so either mark at a point in this rectangle lies wholly within m_clip.
        m_inner = m_clip.adjusted(2, 2, -1, -1);
    }
}

void MarkStamp::Row(int x0, int x1, int y) {
    if (y < m_clip.top() || y > m_clip.bottom())
        return;
    x0 = std::max(x0, m_clip.left());
    x1 = std::min(x1, m_clip.right());
    auto* line = reinterpret_cast<unsigned*>(m_bits + y * m_stride);
    // A row cut down to nothing leaves x0 above x1, and the loop then writes no pixel.
    for (int x = x0; x <= x1; ++x)
        line[x] = m_pixel;
}

void MarkStamp::Segment(QPoint at) {
    // A mark wholly outside the plot draws nothing; a reading far beyond the rows sits at
    // the ends of int, where the offsets below would overflow.
    if (!Inside(m_reach, at))
        return;
    if (m_bits) {
        if (Inside(m_inner, at)) {
            unsigned* above = Pixels(at.x() - 1, at.y() - 1);
            unsigned* below = Pixels(at.x() - 1, at.y() + 1);
            above[0] = above[1] = above[2] = m_pixel;
            below[0] = below[1] = below[2] = m_pixel;
            return;
        }
        Row(at.x() - 1, at.x() + 1, at.y() - 1);
        Row(at.x() - 1, at.x() + 1, at.y() + 1);
        return;
    }
    // Without an image to stamp, the same six pixels are collected for a single drawPoints call in
    // Finish.
    for (int dx = -1; dx <= 1; ++dx) {
        m_pixels.append(at + QPoint(dx, -1));
        m_pixels.append(at + QPoint(dx, 1));
    }
}

void MarkStamp::Circle(QPoint at) {
    if (!Inside(m_reach, at))
        return;
    if (m_bits) {
        // Two crossing bars: 2 x 4 and 4 x 2 pixels.
        if (Inside(m_inner, at)) {
            unsigned* top = Pixels(at.x() - 1, at.y() - 2);
            top[0] = top[1] = m_pixel;
            for (int dy = -1; dy <= 0; ++dy) {
                unsigned* middle = Pixels(at.x() - 2, at.y() + dy);
                middle[0] = middle[1] = middle[2] = middle[3] = m_pixel;
            }
            unsigned* bottom = Pixels(at.x() - 1, at.y() + 1);
            bottom[0] = bottom[1] = m_pixel;
            return;
        }
        Row(at.x() - 1, at.x(), at.y() - 2);
        Row(at.x() - 2, at.x() + 1, at.y() - 1);
        Row(at.x() - 2, at.x() + 1, at.y());
        Row(at.x() - 1, at.x(), at.y() + 1);
        return;
    }
    // These two rectangles cover the same pixels as the stamped bars above.
    m_dots.append(QRect(at.x() - 1, at.y() - 2, 2, 4));
    m_dots.append(QRect(at.x() - 2, at.y() - 1, 4, 2));
}

void MarkStamp::Finish(QPainter& p, const QColor& colour) {
    // Stamped marks are already in the image, and the stamping path collects nothing.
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
