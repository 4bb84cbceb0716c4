// The point marks of one channel: a six-pixel segment mark (three pixels above and three
// below the point) or a filled circle four pixels across. On an image the painter draws
// straight into, the marks are stamped into its pixels; on any other device they are
// collected and drawn in two batched calls. The buffers are kept from paint to paint.
#pragma once

#include "graphstate.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QVector>

class QImage;
class QPainter;

namespace qdl::graph {

class MarkStamp {
public:
    // Marks go to the painter's device, cut to clip (the plot area's pixels). The painter
    // must not have a clip of its own when the marks are stamped into an image.
    void Begin(QPainter& p, const QRect& clip, bool painterClips);
    void Segment(QPoint at);
    void Circle(QPoint at);
    // Draws what was collected in the colour, on a device that is not stamped into.
    void Finish(QPainter& p, const QColor& colour);

    // The colour of the stamps that follow.
    void SetColour(const QColor& colour) { m_pixel = colour.rgb() | 0xff000000u; }
    bool Stamping() const { return m_bits != nullptr; }

private:
    void Row(int x0, int x1, int y);
    unsigned* Pixels(int x, int y) const {
        return reinterpret_cast<unsigned*>(m_bits + static_cast<qsizetype>(y) * m_stride) + x;
    }

    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    QRect m_clip;
    QRect m_reach; // where a mark can still touch the plot
    QRect m_inner; // where a whole mark lies inside the plot: stamped without cutting
    unsigned m_pixel = 0;
    QVector<QPoint> m_pixels;
    QVector<QRect> m_dots;
};

} // namespace qdl::graph
