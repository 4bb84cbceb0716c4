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
// stamp is set and it takes the stroke, else by the painter. Into image, reused.
bool DrawStroke(QImage& image, QLine l, bool stamp) {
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
    return taken;
}

TEST(GraphStrokeStamp, StampedStrokesMatchThePaintersOwn) {
    // From points inside the plot, on each of its edges, outside it and on the image's
    // corner: upright, level and steep strokes one column across, a little longer than
    // the stamp takes either way, in both directions.
    const QPoint starts[] = {{30, 200}, {10, 200}, {49, 200}, {30, 30},
                             {30, 369}, {5, 200},  {30, 5},   {0, 0}};
    int stamped = 0;
    QImage image(kStrokeImage, QImage::Format_RGB32), drawn(kStrokeImage, QImage::Format_RGB32);
    for (const QPoint a : starts) {
        std::vector<QPoint> ends;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -StrokeStamp::kSteepRows - 2; dy <= StrokeStamp::kSteepRows + 2; ++dy)
                ends.push_back(a + QPoint(dx, dy));
        for (int dx = -45; dx <= 45; ++dx)
            ends.push_back(a + QPoint(dx, 0));
        for (const QPoint b : ends)
            for (const QLine l : {QLine(a, b), QLine(b, a)}) {
                const bool taken = DrawStroke(image, l, true);
                DrawStroke(drawn, l, false);
                stamped += taken;
                ASSERT_EQ(image, drawn) << l.x1() << "," << l.y1() << " to " << l.x2() << ","
                                        << l.y2() << (taken ? " stamped" : " drawn");
            }
    }
    EXPECT_GT(stamped, 4000);
}

TEST(GraphStrokeStamp, StampedDotsMatchThePaintersOwn) {
    // The grid's dotted rows and columns, every length up to a wide plot's, both ways,
    // starting inside and outside the plot; and a slanted one left to the painter.
    QImage level1(1400, 40, QImage::Format_RGB32), level2(level1.size(), level1.format());
    QImage upright1(40, 1400, level1.format()), upright2(upright1.size(), level1.format());
    auto dots = [&](QLine l, bool stamp, bool* taken) -> const QImage& {
        const bool level = l.y1() == l.y2();
        QImage& image = level ? (stamp ? level1 : level2) : (stamp ? upright1 : upright2);
        const QRect clip = level ? QRect(10, 10, 1300, 20) : QRect(10, 10, 20, 1300);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setClipRect(clip);
        p.setPen(QPen(QColor(0, 0, 200), 1, Qt::DotLine));
        StrokeStamp s;
        s.Begin(p, clip, false);
        s.SetColour(QColor(0, 0, 200));
        *taken = stamp && s.Dotted(l.p1(), l.p2());
        if (!*taken)
            p.drawLine(l);
        p.end();
        return image;
    };
    std::vector<QLine> lines;
    for (int n = 0; n <= 1320; n += n < 40 ? 1 : 97)
        for (const QPoint a : {QPoint(20, 15), QPoint(5, 8)}) {
            const QPoint across(a.y(), a.x()); // the same start in the upright image
            lines.emplace_back(a, a + QPoint(n, 0));
            lines.emplace_back(a + QPoint(n, 0), a);
            lines.emplace_back(across, across + QPoint(0, n));
            lines.emplace_back(across + QPoint(0, n), across);
        }
    lines.emplace_back(20, 30, 25, 300);
    for (const QLine& l : lines) {
        bool taken = false, drawn = false;
        const QImage stamped = dots(l, true, &taken);
        EXPECT_EQ(taken, l.x1() == l.x2() || l.y1() == l.y2());
        ASSERT_EQ(stamped, dots(l, false, &drawn))
            << l.x1() << "," << l.y1() << " to " << l.x2() << "," << l.y2();
    }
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
        QImage image(kStrokeImage, QImage::Format_RGB32), drawn(kStrokeImage, QImage::Format_RGB32);
        EXPECT_EQ(DrawStroke(image, c.line, true), c.stamped) << c.name;
        DrawStroke(drawn, c.line, false);
        EXPECT_EQ(image, drawn) << c.name;
    }
}

} // namespace
} // namespace qdl
