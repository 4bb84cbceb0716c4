// Solid pixels written straight into the image a painter draws on, where that gives
// exactly the pixels the painter's own one-pixel, opaque, unantialiased drawing gives:
// the point marks and the upright and level strokes of the data lines, which the painter
// would otherwise set up and blend one call at a time.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <algorithm>

class QImage;
class QPainter;

namespace qdl::graph {

// The painter's image when stamping into it matches the painter's drawing: a 32-bit
// image of its own (not shared, or writing would detach it from the painter), no
// transform, plain opaque source-over drawing, and no clip of the caller's
// (painterClips); null otherwise.
QImage* StampableImage(QPainter& p, bool painterClips);

// Whether p lies in r; inline, as the marks and strokes ask it for every point.
inline bool Inside(const QRect& r, QPoint p) {
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

// The strokes of one channel whose pixels follow without a line walk. A stroke of one
// pixel between two points on one column or one row covers the pixels between them, both
// ends included. A steep stroke one column across covers the rows between its ends: all
// in the left end's column but the right end's own row, which lies in the right end's
// column; the painter's fixed-point walk keeps to that for strokes up to 189 rows long,
// so those up to kSteepRows are stamped.
class StrokeStamp {
public:
    static constexpr int kSteepRows = 128;

    // Strokes go to the painter's image, cut to clip (the plot area's pixels), when it
    // takes stamps; otherwise Stroke draws nothing and says so.
    void Begin(QPainter& p, const QRect& clip, bool painterClips);
    void SetColour(const QColor& colour) { m_pixel = colour.rgb() | 0xff000000u; }
    // Writes the stroke from a to b and returns true when its pixels follow as above and
    // it lies near the plot; false leaves it to the painter.
    bool Stroke(QPoint a, QPoint b) {
        if (!m_bits || !Inside(m_reach, a) || !Inside(m_reach, b))
            return false;
        if (a.x() == b.x()) {
            Column(a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y()));
            return true;
        }
        if (a.y() == b.y()) {
            Row(std::min(a.x(), b.x()), std::max(a.x(), b.x()), a.y());
            return true;
        }
        return Steep(a, b);
    }

    // The same for a dotted stroke (Qt::DotLine: one pixel on, two off) on one column or
    // one row: every third pixel from a toward b, a's included.
    bool Dotted(QPoint a, QPoint b);

private:
    bool Steep(QPoint a, QPoint b);
    void Column(int x, int y0, int y1);
    void Row(int x0, int x1, int y);

    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    QRect m_clip;
    QRect m_image;
    QRect m_reach; // strokes with both ends in here; wilder ones go to the painter
    unsigned m_pixel = 0;
};

} // namespace qdl::graph
