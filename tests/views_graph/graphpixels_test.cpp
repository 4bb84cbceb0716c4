// Strokes stamped into the image against the painter's own drawing of the same strokes,
// pixel for pixel, for every stroke shape the stamp takes and the wider ones it leaves.
#include "graphpixels.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <limits>

namespace qdl {
namespace {

using graph::StrokeStamp;

const QSize kStrokeImage(60, 400);
const QRect kStrokeClip(10, 30, 40, 340); // the plot: columns 10..49, rows 30..369

// The stroke drawn as the graph draws it: clipped to the plot, through the stamp when
// stamp is set and it takes the stroke, else by the painter.
QImage StrokeImage(QLine l, bool stamp, bool* stamped = nullptr) {
    QImage image(kStrokeImage, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setClipRect(kStrokeClip);
    bool taken = false;
    if (stamp) {
        StrokeStamp s;
        s.Begin(p, kStrokeClip, false);
        s.SetColour(QColor(200, 0, 0));
        taken = s.Stroke(l.p1(), l.p2());
    }
    if (!taken) {
        p.setPen(QPen(QColor(200, 0, 0), 1, Qt::SolidLine));
        p.drawLines(&l, 1);
    }
    p.end();
    if (stamped)
        *stamped = taken;
    return image;
}

TEST(GraphStrokeStamp, StampedStrokesMatchThePaintersOwn) {
    // From points inside the plot, on each of its edges, outside it and on the image's
    // corner: upright, level and steep strokes one column across, a little longer than
    // the stamp takes either way, in both directions.
    const QPoint starts[] = {{30, 200}, {10, 200}, {49, 200}, {30, 30},
                             {30, 369}, {5, 200},  {30, 5},   {0, 0}};
    int stamped = 0;
    for (const QPoint a : starts) {
        std::vector<QPoint> ends;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -StrokeStamp::kSteepRows - 2; dy <= StrokeStamp::kSteepRows + 2; ++dy)
                ends.push_back(a + QPoint(dx, dy));
        for (int dx = -45; dx <= 45; ++dx)
            ends.push_back(a + QPoint(dx, 0));
        for (const QPoint b : ends)
            for (const QLine l : {QLine(a, b), QLine(b, a)}) {
                bool taken = false;
                const QImage image = StrokeImage(l, true, &taken);
                stamped += taken;
                ASSERT_EQ(image, StrokeImage(l, false))
                    << l.x1() << "," << l.y1() << " to " << l.x2() << "," << l.y2()
                    << (taken ? " stamped" : " drawn");
            }
    }
    EXPECT_GT(stamped, 4000);
}

TEST(GraphStrokeStamp, LeavesLongSteepAndWildStrokesToThePainter) {
    const int far = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        QLine line;
        bool stamped;
    };
    for (const Case& c : {
             Case{"steep, as long as taken", QLine(30, 40, 31, 40 + StrokeStamp::kSteepRows), true},
             Case{"steep, one row longer", QLine(30, 40, 31, 41 + StrokeStamp::kSteepRows), false},
             Case{"two columns across", QLine(30, 100, 32, 120), false},
             Case{"steep, leaving the image", QLine(30, 2, 31, -10), false},
             Case{"upright to the end of int", QLine(30, 200, 30, far), false},
             Case{"level to the start of int", QLine(-far - 1, 200, 30, 200), false},
         }) {
        bool taken = false;
        const QImage image = StrokeImage(c.line, true, &taken);
        EXPECT_EQ(taken, c.stamped) << c.name;
        EXPECT_EQ(image, StrokeImage(c.line, false)) << c.name;
    }
}

} // namespace
} // namespace qdl
