// The painted picture: what is drawn where (recorded), and a few pixels of a real image.
#include "graphdoc.h"
#include "graphgeometry.h"
#include "graphpainter.h"
#include "qcolour.h"
#include "recordingdevice.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace qdl {
namespace {

using namespace graph;
using testing::GraphDoc;
using testing::MakeDoc;
using testing::RecordedText;
using testing::RecordingDevice;
using testing::StateFor;

const QColor kFace(236, 233, 216);
const QSize kClient(1000, 700);
const Rect kArea{110, 70, 890, 570};

struct Recorded {
    std::vector<testing::RecordedLine> lines;
    std::vector<RecordedText> texts;
    std::vector<QPoint> points;
    const RecordedText* Find(const QString& text) const {
        for (const RecordedText& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

Recorded Record(const CDataloggerDoc& doc, GraphState& g) {
    RecordingDevice device(kClient);
    {
        QPainter p(&device);
        EXPECT_TRUE(PaintGraph(p, kClient, doc, g, kFace));
    }
    return {device.Engine().lines, device.Engine().texts, device.Engine().points};
}

QImage Paint(const CDataloggerDoc& doc, GraphState& g) {
    QImage image(kClient, QImage::Format_RGB32);
    QPainter p(&image);
    PaintGraph(p, kClient, doc, g, kFace);
    return image;
}

bool IsVerticalDotted(const testing::RecordedLine& l) {
    return l.pen.style() == Qt::DotLine && l.line.x1() == l.line.x2();
}

TEST(GraphPainter, LegendKeepsTheSpaceOfAHiddenChannel) {
    CDataloggerDoc doc = GraphDoc(3, {20}, [](std::size_t g, int c) { return float(g + c); });
    doc.m_channelName = {QStringLiteral("A"), QStringLiteral("BB"), QStringLiteral("CCC")};
    doc.m_showDataLine = {1, 0, 1};
    GraphState g = StateFor(doc, 0, 50);
    const Recorded r = Record(doc, g);
    ASSERT_TRUE(r.Find("[A]"));
    EXPECT_EQ(r.Find("[A]")->cell, QPoint(130, 42));
    EXPECT_EQ(r.Find("[A]")->colour, QColor(255, 0, 0));
    EXPECT_EQ(r.Find("[BB]"), nullptr);
    ASSERT_TRUE(r.Find("[CCC]"));
    EXPECT_EQ(r.Find("[CCC]")->cell, QPoint(110 + 20 + 7 * 3 + 20 + 7 * 4 + 20, 42));
    EXPECT_EQ(r.Find("[CCC]")->colour, QColor(0, 0, 255));
}

TEST(GraphPainter, OverloadsStayOutOfTheAutomaticRangeAndSitOnTheTopEdge) {
    // A daylight curve of 100 to 808 lux with three overloads among its readings, their
    // maximum counted as a download counts it.
    constexpr float kOverload = 16777215.0f;
    CDataloggerDoc doc = MakeDoc(QStringLiteral("PHOTOPROBE_1"), 1, {{60, 60}});
    for (std::size_t k = 0; k < 60; ++k)
        doc.Value(k, 0) = k == 20 || k == 21 || k == 40 ? kOverload : 100.0f + 12.0f * k;
    doc.m_segments[0].channels[0].extremes = Extremes{kOverload, 20, 100.0f, 0};
    ASSERT_EQ(doc.FormatValue(kOverload, doc.UnitInUse(0)), QStringLiteral("OL"));
    GraphState g;
    g.ResetForSegment(doc);
    EXPECT_NEAR(g.m_axisMin[0], 100 - 708 / 3.0, 1e-3);
    EXPECT_NEAR(g.m_axisMax[0], 808 + 708 / 3.0, 1e-3);

    const Recorded r = Record(doc, g);
    int onTop = 0;
    int drawn = 0;
    for (const auto& l : r.lines) {
        if (l.pen.color() != QColor(255, 0, 0))
            continue;
        ++drawn;
        for (const int y : {l.line.y1(), l.line.y2()}) {
            EXPECT_GE(y, kArea.top) << l.line.x1();
            EXPECT_LE(y, kArea.bottom) << l.line.x1();
            onTop += y == kArea.top;
        }
    }
    EXPECT_EQ(drawn, 59);
    // Into 20, 20 to 21 (both ends), out of 21, into 40 and out of it.
    EXPECT_EQ(onTop, 6);
}

TEST(GraphPainter, HighAlarmOnAFahrenheitChannelAtItsLimitInFahrenheit) {
    // The limit is set in the unit the channel is shown in, as the plotted values are.
    CDataloggerDoc doc = GraphDoc(1, {20}, [](std::size_t, int) { return 25.0f; });
    doc.m_unitIndex[0] = 1; // °F
    doc.m_header.setAlarmHigh(0, 80);
    doc.m_showHighAlarmLine[0] = 1;
    GraphState g = StateFor(doc, 50, 100);
    const Recorded r = Record(doc, g);
    std::vector<QLine> alarms;
    for (const auto& l : r.lines)
        if (l.pen.style() == Qt::DashDotLine)
            alarms.push_back(l.line);
    ASSERT_EQ(alarms.size(), 1u);
    const int y = Pixel(ValueToY(80, 50, 100, kArea));
    EXPECT_EQ(alarms[0], QLine(110, y, 890, y));
    // The readings (25 °C = 77 °F) lie just below it.
    const auto data = std::find_if(r.lines.begin(), r.lines.end(), [](const auto& l) {
        return l.pen.style() == Qt::SolidLine && l.line.y1() == l.line.y2() && l.line.x1() > 110 &&
               l.line.x2() < 890;
    });
    ASSERT_NE(data, r.lines.end());
    EXPECT_EQ(data->line.y1(), Pixel(ValueToY(77, 50, 100, kArea)));
    const auto pen = std::find_if(r.lines.begin(), r.lines.end(), [](const auto& l) {
                         return l.pen.style() == Qt::DashDotLine;
                     })->pen;
    EXPECT_EQ(pen.width(), 2);
    EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
}

TEST(GraphPainter, RowsFromMinusTwoToTwentyEightLabelTheLeftAxis) {
    CDataloggerDoc doc = GraphDoc(1, {20}, [](std::size_t, int) { return 3.0f; });
    GraphState g = StateFor(doc, -2, 28);
    const Recorded r = Record(doc, g);
    for (int j = 0; j <= 10; ++j) {
        const QString text = QString::asprintf("%.3f", 28.0 - 3 * j);
        SCOPED_TRACE(text.toStdString());
        const RecordedText* t = r.Find(text);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->cell, QPoint(110 - 15 - 6 * int(text.size()), 70 + 50 * j - 7));
    }
}

TEST(GraphPainter, OneSampleSegmentShowsOneTimeLabelAtTheLeftEdge) {
    // Segment 1 holds one sample that starts 2016-05-04 03:02:01 (the fixture's start).
    CDataloggerDoc doc = GraphDoc(1, {3, 1}, [](std::size_t, int) { return 3.0f; });
    GraphState g = StateFor(doc, 0, 10, 1);
    const Recorded r = Record(doc, g);
    const RecordedText* time = r.Find(" 03:02:01");
    const RecordedText* date = r.Find(" 16-05-04 ");
    ASSERT_TRUE(time && date);
    EXPECT_EQ(time->cell, QPoint(110 - 4 * 6, 578));
    EXPECT_EQ(date->cell, QPoint(110 - 5 * 6, 590));
    int timeLabels = 0;
    for (const RecordedText& t : r.texts)
        timeLabels += t.text.contains(u':');
    EXPECT_EQ(timeLabels, 1);
    EXPECT_TRUE(std::none_of(r.lines.begin(), r.lines.end(), IsVerticalDotted))
        << "no vertical grid for one sample";
    EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [](const auto& l) {
        return l.line == QLine(110, 573, 110, 578);
    })) << "the tick mark at the left edge";
}

TEST(GraphPainter, EmptySegmentShowsBackgroundAndGridOnly) {
    CDataloggerDoc doc = GraphDoc(1, {3, 0}, [](std::size_t, int) { return 3.0f; });
    GraphState g = StateFor(doc, 0, 10, 1);
    const Recorded r = Record(doc, g);
    EXPECT_TRUE(r.texts.empty());
    ASSERT_EQ(r.lines.size(), 11u);
    for (const auto& l : r.lines)
        EXPECT_EQ(l.pen.style(), Qt::DotLine);
}

TEST(GraphPainter, TimeTicksLabelTheirSamples) {
    // 100 samples a minute apart over 780 pixels: ticks every 13 samples.
    CDataloggerDoc doc = GraphDoc(1, {100}, [](std::size_t, int) { return 3.0f; });
    GraphState g = StateFor(doc, 0, 10);
    const Recorded r = Record(doc, g);
    const RecordedText* second = r.Find(" 03:15:01"); // sample 14, 13 minutes in
    ASSERT_TRUE(second);
    const int x = Pixel(110 + 13 * 780.0 / 99);
    EXPECT_EQ(second->cell, QPoint(x - 24, 578));
    EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(), IsVerticalDotted), 8);
}

TEST(GraphPainter, TicksPastTheSegmentsEndAreNotLabelledWithTheNextSegment) {
    // 1000 samples over 780 pixels: ticks every 125 samples, and the one at window sample
    // 1001 falls within the five pixels of slack right of the plot. It lies in segment 1.
    CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_1"), 1,
                {{1000, 60, {2016, 5, 4, 3, 2, 1}}, {5, 60, {2016, 7, 2, 22, 22, 7}}});
    GraphState g = StateFor(doc, 0, 10);
    const Recorded r = Record(doc, g);
    ASSERT_TRUE(r.Find(" 19:41:01") == nullptr) << "the last sample is not on a tick";
    EXPECT_TRUE(r.Find(" 03:02:01") && r.Find(" 17:37:01")) << "ticks of the segment stay labelled";
    for (const RecordedText& t : r.texts)
        EXPECT_FALSE(t.text.contains(QStringLiteral("16-07-02")) ||
                     t.text.contains(QStringLiteral("22:22")))
            << "labelled with segment 1's time at " << t.cell.x();
    EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [](const auto& l) {
        return l.line == QLine(890, 573, 890, 578);
    })) << "the tick keeps its mark";
}

TEST(GraphPainter, PixelsOfFrameBackgroundAndAPointMark) {
    // Ten samples alternating between 2 and 8 on an axis 0 .. 10: steep lines only.
    CDataloggerDoc doc = GraphDoc(1, {10}, [](std::size_t g, int) { return g % 2 ? 8.0f : 2.0f; });
    doc.m_markPoints[0] = 1;
    GraphState g = StateFor(doc, 0, 10);
    const QImage image = Paint(doc, g);
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    const QColor black(0, 0, 0), red(255, 0, 0), grey(200, 200, 200);

    for (const QPoint p : {QPoint(110, 333), QPoint(890, 333), QPoint(107, 333), QPoint(893, 333),
                           QPoint(500, 70), QPoint(500, 570), QPoint(500, 573)})
        EXPECT_EQ(at(p.x(), p.y()), black) << p.x() << "," << p.y();
    EXPECT_EQ(at(500, 67), kFace) << "no outer line above the plot";
    EXPECT_EQ(at(60, 333), kFace);
    EXPECT_EQ(at(850, 555), grey) << "background inside the plot";

    // Window sample 3 (value 2) at x = trunc(110 + 2 x 780 / 9), y = 570 - 500 x 0.2.
    const int x = Pixel(110 + 2 * 780.0 / 9), y = 470;
    for (const QPoint p :
         {QPoint(x, y), QPoint(x - 2, y), QPoint(x + 1, y), QPoint(x - 1, y - 2), QPoint(x, y + 1)})
        EXPECT_EQ(at(p.x(), p.y()), red) << p.x() - x << "," << p.y() - y;
    EXPECT_NE(at(x - 2, y - 2), red) << "the circle's corner stays open";
}

TEST(GraphPainter, LinesAboveTheAxisAreErasedByTheMargin) {
    // The middle samples lie far above the axis maximum.
    CDataloggerDoc doc =
        GraphDoc(1, {10}, [](std::size_t g, int) { return g >= 4 && g <= 5 ? 1e6f : 5.0f; });
    GraphState g = StateFor(doc, 0, 10);
    const QImage image = Paint(doc, g);
    // Above the plot, clear of the caption and legend line at top - 28.
    for (int x = 300; x < 700; ++x)
        for (int y : {0, 10, 20, 30, 40, 62, 66, 69})
            ASSERT_EQ(QColor(image.pixel(x, y)), kFace) << x << "," << y;
    // The stroke rising from window sample 4 leaves the plot almost vertically.
    const int riseX = Pixel(110 + 3 * 780.0 / 9);
    EXPECT_EQ(QColor(image.pixel(riseX, 100)), QColor(255, 0, 0)) << "the rising stroke";
}

TEST(GraphPainter, StampedMarksLookLikeDrawnOnes) {
    // The same picture through the stamp and through the painter's own calls (a caller's
    // clip over the whole image makes the painter draw them): circles for few samples,
    // six-pixel marks for thinned ones, with readings off the rows and "OL".
    for (const std::uint32_t samples : {40u, 3000u, 200000u}) {
        CDataloggerDoc doc = GraphDoc(3, {samples}, [](std::size_t g, int c) {
            if (g % 97 == 5)
                return c == 0 ? 1e6f : -1e6f;
            return float((g * (7 + c)) % 23);
        });
        doc.m_markPoints = {1, 1, 1};
        doc.m_axisOf = {0, 0, 1};
        GraphState g = StateFor(doc, 0, 20);
        const QImage stamped = Paint(doc, g);
        QImage drawn(kClient, QImage::Format_RGB32);
        {
            QPainter p(&drawn);
            p.setClipRect(drawn.rect());
            PaintGraph(p, kClient, doc, g, kFace);
        }
        EXPECT_EQ(stamped, drawn) << samples << " samples";
    }
}

TEST(GraphPainter, APaintKeepsNothingOfTheOneBefore) {
    // The buffers reused from paint to paint (strokes, marks, thinned extremes) filled by
    // a long five-channel recording with marks, between two paints of a short one: the
    // short one's picture stays the same. One graph state serves both documents.
    CDataloggerDoc small =
        GraphDoc(2, {300}, [](std::size_t g, int c) { return float((g * (3 + c)) % 11); });
    small.m_markPoints = {1, 0};
    CDataloggerDoc large =
        GraphDoc(5, {150000}, [](std::size_t g, int c) { return float((g * (5 + c)) % 17); });
    large.m_markPoints = {1, 1, 1, 1, 1};
    GraphState g = StateFor(small, 0, 12);
    const QImage before = Paint(small, g);
    g = StateFor(large, 0, 20);
    const QImage between = Paint(large, g);
    g = StateFor(small, 0, 12);
    EXPECT_EQ(Paint(small, g), before);
    EXPECT_NE(between, before);
}

TEST(GraphPainter, NothingIsDrawnPastThePlotArea) {
    // Readings far beyond the rows either way (an open thermocouple's) in a zoomed view
    // whose lines leave the plot on every side.
    CDataloggerDoc doc =
        GraphDoc(2, {60}, [](std::size_t g, int c) { return g % 2 ? (c ? 3e7f : -3e7f) : 5.0f; });
    doc.m_markPoints = {1, 1};
    doc.m_showHighAlarmLine = {1, 1};
    doc.m_header.setAlarmHigh(0, 30000);
    GraphState g = StateFor(doc, 0, 10);
    LayOutGraph(kClient, doc, g);
    g.m_fullRange = false;
    g.m_zoomTick0 = {4, 4};
    g.m_zoomTick1 = {4.2, 4.2};
    g.m_plotX0 -= 300;
    g.m_plotX1 = g.m_plotX0 + 3 * g.SampleDistance();
    const QImage image = Paint(doc, g);
    const QColor red(255, 0, 0), green(0, 85, 0);
    // Below the legend line, which is written in the channels' colours.
    for (int y = kArea.top - 8; y < kClient.height(); ++y)
        for (int x = 0; x < kClient.width(); ++x) {
            if (x >= kArea.left && x < kArea.right && y >= kArea.top && y < kArea.bottom)
                continue;
            const QColor c(image.pixel(x, y));
            ASSERT_TRUE(c != red && c != green) << x << "," << y;
        }
}

TEST(GraphPainter, ADocumentWithoutADatasetShowsOnlyTheFace) {
    // Ctrl+N: no samples and no graph colours.
    CDataloggerDoc doc;
    GraphState g;
    const QImage image = Paint(doc, g);
    for (const QPoint p : {QPoint(500, 300), QPoint(110, 300), QPoint(5, 5)})
        EXPECT_EQ(QColor(image.pixel(p)), kFace) << p.x() << "," << p.y();
}

// Where a wild picture shows a channel's colour: outside the plot area (below the legend
// line, which is written in the channels' colours) it never may.
struct ColourAt {
    int outside = 0;
    int inside = 0;
};

ColourAt CountColour(const QImage& image, const QColor& colour) {
    ColourAt n;
    for (int y = kArea.top - 8; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) != colour)
                continue;
            const bool in =
                x >= kArea.left && x < kArea.right && y >= kArea.top && y < kArea.bottom;
            ++(in ? n.inside : n.outside);
        }
    return n;
}

// Inside the plot only its background and the horizontal grid.
void ExpectEmptyPlot(const CDataloggerDoc& doc, const QImage& image) {
    const QColor background = ToQColor(doc.m_backgroundColour);
    const QColor grid = ToQColor(doc.m_gridColour);
    for (int y = kArea.top + 1; y < kArea.bottom - 1; ++y)
        for (int x = kArea.left + 1; x < kArea.right - 1; ++x) {
            const QColor c(image.pixel(x, y));
            ASSERT_TRUE(c == background || c == grid) << x << "," << y;
        }
}

// Readings at the float's limits on a 0 .. 10 axis, and a channel of NaN only.
CDataloggerDoc WildDoc() {
    CDataloggerDoc doc = GraphDoc(2, {1000}, [](std::size_t g, int c) {
        return c == 0 ? (g % 3 ? 3e38f : -3e38f) : std::numeric_limits<float>::quiet_NaN();
    });
    doc.m_showHighAlarmLine = {1, 1};
    return doc;
}

TEST(GraphPainter, ReadingsAtTheFloatsLimitsRunFromEdgeToEdge) {
    CDataloggerDoc doc = WildDoc();
    GraphState g = StateFor(doc, 0, 10);
    const QImage image = Paint(doc, g);
    const QColor first = ToQColor(doc.m_channelColour[0]);
    const QColor nan = ToQColor(doc.m_channelColour[1]);
    // Each stroke between a reading far above and one far below crosses the whole plot.
    int edgeToEdge = 0;
    for (int x = kArea.left + 1; x < kArea.right - 1; ++x)
        edgeToEdge += QColor(image.pixel(x, kArea.top + 1)) == first &&
                      QColor(image.pixel(x, kArea.bottom - 2)) == first &&
                      QColor(image.pixel(x, (kArea.top + kArea.bottom) / 2)) == first;
    EXPECT_GT(edgeToEdge, (kArea.right - kArea.left) / 2);
    EXPECT_EQ(CountColour(image, first).outside, 0);
    // A NaN is no reading: that channel leaves the plot alone.
    const ColourAt n = CountColour(image, nan);
    EXPECT_EQ(n.inside, 0);
    EXPECT_EQ(n.outside, 0);
}

TEST(GraphPainter, AStateNotResetForTheDatasetDrawsNoReading) {
    // Its time window lies beyond the samples: nothing is read past them, and the plot
    // stays empty.
    CDataloggerDoc doc = WildDoc();
    GraphState stale;
    stale.m_firstSample = 900;
    stale.m_lastSample = 5000;
    const QImage image = Paint(doc, stale);
    ExpectEmptyPlot(doc, image);
    for (const int c : {0, 1}) {
        const ColourAt n = CountColour(image, ToQColor(doc.m_channelColour[c]));
        EXPECT_EQ(n.inside + n.outside, 0) << "channel " << c;
    }
}

TEST(GraphPainter, AZoomOfAVanishingRangeFarOffDrawsAnEmptyFramedPlot) {
    // Rows 0 .. 1e-300 and samples billions of pixels apart: every point lies far
    // outside, and the one stroke across x = 0 joins two readings far above the rows. The
    // plot stays empty inside its frame.
    CDataloggerDoc doc = WildDoc();
    GraphState zoomed = StateFor(doc, 0, 10);
    zoomed.m_fullRange = 0;
    zoomed.m_zoomTick0 = {0, 0};
    zoomed.m_zoomTick1 = {1e-300, 0};
    zoomed.m_plotX0 = -1e12;
    zoomed.m_plotX1 = 1e12;
    const QImage image = Paint(doc, zoomed);
    ExpectEmptyPlot(doc, image);
    for (const int c : {0, 1})
        EXPECT_EQ(CountColour(image, ToQColor(doc.m_channelColour[c])).outside, 0)
            << "channel " << c;
    for (const QPoint p : {QPoint(kArea.left, 300), QPoint(kArea.right, 300),
                           QPoint(500, kArea.top), QPoint(500, kArea.bottom)})
        EXPECT_EQ(QColor(image.pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
}

} // namespace
} // namespace qdl
