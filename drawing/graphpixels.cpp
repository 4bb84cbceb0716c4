/*
 * Decides when drawing may skip the painter and write pixels straight into its image, and stamps
 * strokes that way: upright and level dotted lines, and steep strokes one column wide, each cut to
 * the clip rectangle. A caller falls back to the painter whenever a method returns false.
 */
#include "graphpixels.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace qdl::graph {

QImage* StampableImage(QPainter& p, bool painterClips) {
    if (painterClips || p.device() == nullptr || p.device()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(p.device());
    const QImage::Format f = image->format();
    const bool rgb32 = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
                       f == QImage::Format_ARGB32_Premultiplied;
    // Only a detached 32-bit image at one device pixel per pixel, drawn with no transform, full
    // opacity and SourceOver, lets an opaque pixel written at (x, y) match what the painter would
    // draw there.
    if (!rgb32 || !image->isDetached() || image->devicePixelRatio() != 1.0 ||
        !p.transform().isIdentity() || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

void StrokeStamp::Begin(QPainter& p, const QRect& clip, bool painterClips) {
    m_bits = nullptr;
    // Far enough out for any stroke of the plot; the painter takes those of wild values.
    constexpr int kReach = 1 << 16;
    m_reach = clip.adjusted(-kReach, -kReach, kReach, kReach);
    if (QImage* image = StampableImage(p, painterClips)) {
        m_image = image->rect();
        m_clip = clip & m_image;
        m_stride = image->bytesPerLine();
        // When no pixel of the clip lies inside the image, m_bits stays null and Dotted stamps
        // nothing.
        m_bits = m_clip.isEmpty() ? nullptr : image->bits();
    }
}

bool StrokeStamp::Steep(QPoint a, QPoint b) {
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    // The painter cuts a stroke at the image's edges before walking it, which moves its
    // ends off whole pixels: only strokes within the image follow the rule.
    if ((dx != 1 && dx != -1) || dy < -kSteepRows || dy > kSteepRows || !Inside(m_image, a) ||
        !Inside(m_image, b))
        return false;
    const QPoint left = dx > 0 ? a : b;
    const QPoint right = dx > 0 ? b : a;
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    // Example: a = (10, 5), b = (11, 9) gives Column(10, 5, 8) and Column(11, 9, 9). With the
    // ends' heights swapped, the left column covers 6 to 9 and the right end is the single pixel
    // at 5. The left column runs from its own end and stops one row short of the right end.
    if (right.y() == bottom)
        Column(left.x(), top, bottom - 1);
    else
        Column(left.x(), top + 1, bottom);
    Column(right.x(), right.y(), right.y());
    return true;
}

bool StrokeStamp::Dotted(QPoint a, QPoint b) {
    // As for steep strokes, the painter's dots keep to the rule within the image.
    if (!m_bits || !Inside(m_image, a) || !Inside(m_image, b))
        return false;
    const bool level = a.y() == b.y();
    if (!level && a.x() != b.x())
        return false;
    const QPoint step =
        level ? QPoint(b.x() >= a.x() ? 3 : -3, 0) : QPoint(0, b.y() >= a.y() ? 3 : -3);
    // Dots fall on every third pixel from a: a level line from x = 10 to x = 20 gets four dots, at
    // 10, 13, 16 and 19.
    const int dots = (level ? std::abs(b.x() - a.x()) : std::abs(b.y() - a.y())) / 3 + 1;
    QPoint at = a;
    for (int i = 0; i < dots; ++i, at += step)
        if (Inside(m_clip, at))
            *reinterpret_cast<unsigned*>(m_bits + static_cast<qsizetype>(at.y()) * m_stride +
                                         at.x() * 4) = m_pixel;
    return true;
}

void StrokeStamp::Column(int x, int y0, int y1) {
    if (x < m_clip.left() || x > m_clip.right())
        return;
    y0 = std::max(y0, m_clip.top());
    y1 = std::min(y1, m_clip.bottom());
    uchar* at = m_bits + static_cast<qsizetype>(y0) * m_stride + x * 4;
    // A column cut down to nothing leaves y0 above y1, and the loop writes nothing.
    for (int y = y0; y <= y1; ++y, at += m_stride)
        *reinterpret_cast<unsigned*>(at) = m_pixel;
}

void StrokeStamp::Row(int x0, int x1, int y) {
    if (y < m_clip.top() || y > m_clip.bottom())
        return;
    x0 = std::max(x0, m_clip.left());
    x1 = std::min(x1, m_clip.right());
    if (x0 > x1)
        return;
    auto* line = reinterpret_cast<unsigned*>(m_bits + static_cast<qsizetype>(y) * m_stride);
    std::fill(line + x0, line + x1 + 1, m_pixel);
}

} // namespace qdl::graph
