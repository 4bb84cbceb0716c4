// The graph's geometry against the numbers the graph is specified with.
#include "graphdoc.h"
#include "graphgeometry.h"
#include "graphlines.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace qdl {
namespace {

using namespace graph;
using testing::GraphDoc;
using testing::StateFor;

// The plot's right edge is the client width less 110, and its bottom is the height less 130, but
// never less than 510 and 270. For example, 600 x 380 gives 490 and 250, which are raised to 510
// and 270, while 621 x 401 gives 511 and 271.
TEST(GraphGeometry, PlotAreaOfAClientArea) {
    struct Case {
        int w, h;
        Rect area;
    };
    for (const Case& c : {Case{600, 380, {110, 70, 510, 270}}, Case{1000, 700, {110, 70, 890, 570}},
                          Case{621, 401, {110, 70, 511, 271}}, Case{620, 400, {110, 70, 510, 270}},
                          Case{1, 1, {110, 70, 510, 270}}}) {
        SCOPED_TRACE(QString("%1x%2").arg(c.w).arg(c.h).toStdString());
        EXPECT_EQ(PlotArea(c.w, c.h), c.area);
    }
}

// ValueToY maps linearly, from the axis minimum at the bottom to the maximum at the top. For
// example, 13 on -2..28 lies halfway: 570 - 15 / 30 x 500 = 320. Pixel truncates toward zero,
// saturates at the int maximum and turns NaN into 0.
TEST(GraphGeometry, ValueToYMapsTheRowEndsToTheEdges) {
    const Rect area{110, 70, 890, 570};
    EXPECT_DOUBLE_EQ(ValueToY(-2, -2, 28, area), 570);
    EXPECT_DOUBLE_EQ(ValueToY(28, -2, 28, area), 70);
    EXPECT_DOUBLE_EQ(ValueToY(13, -2, 28, area), 320);
    EXPECT_EQ(Pixel(ValueToY(100, -2, 28, area)), 570 - 1700); // above the plot, not clamped
    EXPECT_EQ(Pixel(7.9), 7);
    EXPECT_EQ(Pixel(-7.9), -7);
    EXPECT_EQ(Pixel(1e300), 2147483647);
    EXPECT_EQ(Pixel(std::nan("")), 0);
}

// With the first sample on the left edge and the last on the right, 100 samples are 780 / 99
// pixels apart. An eighth of the plot, 97.5 pixels, needs 97.5 / 7.879 = 12.4 samples, rounded up
// to 13.
TEST(GraphGeometry, HundredSamplesOn780PixelsTickEveryThirteenth) {
    CDataloggerDoc doc = GraphDoc(1, {100}, [](std::size_t, int) { return 0.0f; });
    GraphState g = StateFor(doc, 0, 10);
    const Rect area = PlotArea(1000, 700);
    MapSamples(g, doc.AxisCount(), area);
    EXPECT_DOUBLE_EQ(g.m_pixelsPerSample, 780.0 / 99);
    EXPECT_NEAR(g.SampleDistance(), 7.879, 0.001);
    EXPECT_EQ(TickStep(g.SampleDistance(), area.Width()), 13);
    EXPECT_EQ(SampleX(g, 1), 110);
    EXPECT_DOUBLE_EQ(SampleX(g, 100), 890);

    const std::vector<TimeTick> ticks = TimeTicks(g, area);
    ASSERT_EQ(ticks.size(), 8u); // M = 1, 14, ..., 92; 105 lies beyond the right edge
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].sample, 1 + 13 * static_cast<long long>(i));
        EXPECT_EQ(ticks[i].x, Pixel(110 + 13 * static_cast<double>(i) * 780 / 99));
    }
}

// The step is the fewest samples spanning at least width / 8 pixels. At 97.5 pixels a sample that
// is exactly 1, at 97.4 it takes 2, and at 0.25 it takes 390. A distance of zero or below yields
// step 0.
TEST(GraphGeometry, TickStepIsTheSmallestThatCoversAnEighth) {
    struct Case {
        double dx;
        int width;
        int step;
    };
    for (const Case& c :
         {Case{780.0 / 99, 780, 13}, Case{97.5, 780, 1}, Case{200, 780, 1}, Case{97.4, 780, 2},
          Case{0.25, 780, 390}, Case{0, 780, 0}, Case{-3, 780, 0}}) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(TickStep(c.dx, c.width), c.step);
    }
}

// The rows of -2..28 step by a tenth of the range, 3, so row k holds -2 + 3k.
TEST(GraphGeometry, RowsOfAFullRangeAxis) {
    CDataloggerDoc doc = GraphDoc(1, {10}, [](std::size_t, int) { return 0.0f; });
    GraphState g = StateFor(doc, -2, 28);
    const Rect area = PlotArea(1000, 700);
    MapSamples(g, 1, area);
    // Screen grid line j carries row 10 - j: 28.000 at the top down to -2.000.
    for (int j = 0; j <= 10; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(ValueLabel(g.m_tickValue[0][10 - j]), QString::asprintf("%.3f", 28.0 - 3.0 * j));
        // GridLineY spaces the lines a tenth of the plot's 500-pixel height apart, 50 pixels each.
        EXPECT_EQ(GridLineY(area, j), 70 + 50 * j);
    }
    // MapSamples records the area it laid out for, which is the rectangle FollowResize compares
    // with the plot.
    EXPECT_EQ(g.m_layoutRect, area);
}

// 12500 and 10000 take the k form with three decimals. 9999.9999 prints in full, rounded to
// 10000.000, and negative values keep the full form.
TEST(GraphGeometry, ValueLabels) {
    struct Case {
        double v;
        const char* text;
    };
    for (const Case& c :
         {Case{12500, "12.500k"}, Case{-12500, "-12500.000"}, Case{9999.9999, "10000.000"},
          Case{10000, "10.000k"}, Case{-2, "-2.000"}, Case{0.0005, "0.001"}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(ValueLabel(c.v), QString::fromLatin1(c.text));
    }
    const Rect area{110, 70, 890, 570};
    // Left labels end 15 pixels left of the plot at 6 pixels a character, so "28.000" starts 36
    // pixels further left. Right labels start 12 pixels past the right edge, and each label sits 7
    // pixels above its grid line.
    EXPECT_EQ(LeftValueLabelX(area, QStringLiteral("28.000")), 110 - 15 - 36);
    EXPECT_EQ(RightValueLabelX(area), 902);
    EXPECT_EQ(ValueLabelY(area, 3), 70 + 150 - 7);
    const Rect odd{110, 70, 511, 271}; // 201 pixels high: rows at 20.1-pixel steps
    EXPECT_EQ(GridLineY(odd, 3), 130);
    EXPECT_EQ(ValueLabelY(odd, 3), 123);
}

// unitName lists each channel's units, and unitIndex picks one of them. With channel 1 in °F and
// channel 2 in %RH on axis 1, the right caption comes out as "%RH ". Every caption ends in a
// blank.
TEST(GraphGeometry, UnitCaptionsNameOneTemperatureUnit) {
    CDataloggerDoc doc = GraphDoc(3, {5}, [](std::size_t, int) { return 0.0f; });
    const QString degC = QStringLiteral("\u00B0C"), degF = QStringLiteral("\u00B0F");
    doc.m_unitName[0] = {degC, degF};
    doc.m_unitName[1] = {degC, degF};
    doc.m_unitName[2] = {QStringLiteral("%RH")};
    doc.m_unitIndex = {0, 1, 0};
    doc.m_axisOf = {0, 1, 1};
    const auto captions = UnitCaptions(doc);
    EXPECT_EQ(captions[0], degC + u' ');
    EXPECT_EQ(captions[1], QStringLiteral("%RH "));
    const Rect area{110, 70, 890, 570};
    // The right caption ends 60 pixels past the plot at 7 pixels a character, and "%RH " is 28
    // wide. Captions sit 28 pixels above the plot top.
    EXPECT_EQ(RightCaptionX(area, captions[1]), 890 + 60 - 28);
    EXPECT_EQ(CaptionY(area), 42);

    // With every channel on axis 0, the right caption is empty.
    doc.m_axisOf = {0, 0, 0};
    EXPECT_EQ(UnitCaptions(doc)[1], QString()) << "no right caption on one axis";
}

// Each legend entry is the bracketed name at 7 pixels a character, followed by a 20-pixel gap, and
// the first starts 20 pixels into the plot. "[A]" takes 21 pixels, so "[BB]" starts at 110 + 20 +
// 21 + 20.
TEST(GraphGeometry, LegendOffsetsCountEveryChannel) {
    CDataloggerDoc doc = GraphDoc(3, {5}, [](std::size_t, int) { return 0.0f; });
    doc.m_channelName = {QStringLiteral("A"), QStringLiteral("BB"), QStringLiteral("CCC")};
    const auto offsets = LegendOffsets(doc);
    const Rect area{110, 70, 890, 570};
    EXPECT_EQ(LegendX(area, offsets[0]), 110 + 20);
    EXPECT_EQ(LegendX(area, offsets[1]), 110 + 20 + 7 * 3 + 20);
    EXPECT_EQ(LegendX(area, offsets[2]), 110 + 20 + 7 * 3 + 20 + 7 * 4 + 20);
    EXPECT_EQ(LegendText(doc.m_channelName[2]), QStringLiteral("[CCC]"));
}

// The date part keeps the blanks on both its sides, and the time part keeps only its leading one.
// At 6 pixels a character, the 10-character date and the 9-character time both start 4 characters
// left of a tick. At the left edge of a single sample, the date starts 5 characters left and the
// time 4.
TEST(GraphGeometry, TimeLabelSplit) {
    const TimeLabel label = SplitTimeText(QStringLiteral(" 16-05-04 03:02:01"));
    EXPECT_EQ(label.date, QStringLiteral(" 16-05-04 "));
    EXPECT_EQ(label.time, QStringLiteral(" 03:02:01"));
    EXPECT_EQ(TimeLineX(300, label.time), 300 - 4 * 6);
    EXPECT_EQ(DateLineX(300, label.date), 300 - 4 * 6);
    EXPECT_EQ(SingleSampleLineX(110, label.date), 110 - 5 * 6);
    EXPECT_EQ(SingleSampleLineX(110, label.time), 110 - 4 * 6);
    // A slash-separated date splits the same way.
    const TimeLabel slash = SplitTimeText(QStringLiteral(" 04/05/16 03:02:01"));
    EXPECT_EQ(slash.date, QStringLiteral(" 04/05/16 "));
    // A sample beyond the dataset has no time text, and no label.
    for (const char* text : {"", "no colon", ":12"}) {
        const TimeLabel none = SplitTimeText(QString::fromLatin1(text));
        EXPECT_TRUE(none.date.isEmpty() && none.time.isEmpty()) << text;
    }
}

// Row k is zoomTick0 + k x (zoomTick1 - zoomTick0). Axis 0 runs 50..75 in steps of 2.5, and axis 1
// runs -1..9 in steps of 1.
TEST(GraphGeometry, ZoomedRowsFollowTheVerticalPan) {
    GraphState g;
    g.m_zoomTick0 = {50, -1};
    g.m_zoomTick1 = {52.5, 0};
    UpdateZoomedRows(g);
    EXPECT_DOUBLE_EQ(g.m_tickValue[0][0], 50);
    EXPECT_DOUBLE_EQ(g.m_tickValue[0][10], 75);
    EXPECT_DOUBLE_EQ(g.m_tickValue[1][10], 9);
    // The vertical shift counts in rows: 2 rows of 2.5 lift axis 0 by 5, and -1 row of 1 lowers
    // axis 1 by 1.
    g.m_vScrollShift = {2, -1};
    UpdateZoomedRows(g);
    EXPECT_DOUBLE_EQ(g.m_tickValue[0][0], 55);
    EXPECT_DOUBLE_EQ(g.m_tickValue[0][10], 80);
    EXPECT_DOUBLE_EQ(g.m_tickValue[1][0], -2);
}

// The layout was made for a 780-pixel plot, and the plot is now 400 wide. Offsets from the left
// edge and the sample distance therefore scale by 400 / 780: -100 becomes about -51.3 and 20
// becomes about 10.26.
TEST(GraphGeometry, ResizeMovesThePositionsProportionally) {
    GraphState g;
    g.m_layoutRect = {110, 70, 890, 570};
    g.m_plotRect = {110, 70, 510, 270};
    g.m_plotX0 = 110 - 5 * 20.0; // zoomed: the window starts left of the plot
    g.m_plotX1 = 110 - 4 * 20.0;
    FollowResize(g);
    EXPECT_DOUBLE_EQ(g.m_plotX0, 110 - 100.0 / 780 * 400);
    EXPECT_DOUBLE_EQ(g.SampleDistance(), 20.0 / 780 * 400);
    const double before = g.m_plotX0;
    g.m_layoutRect = g.m_plotRect;
    // Once the layout rectangle matches the plot, there is nothing to scale.
    FollowResize(g);
    EXPECT_EQ(g.m_plotX0, before) << "no resize, no move";
}

// Spans are chosen left to right. A span is kept if it starts at least 4 pixels past the right end
// of the last kept one, so a dropped span does not block the next. For example, 100..160 stays
// after 0..60 even though 50..110 was dropped.
TEST(GraphGeometry, LabelsThatWouldOverlapAreSkipped) {
    struct Case {
        std::vector<LabelSpan> spans;
        std::vector<bool> kept;
    };
    const Case cases[] = {
        {{}, {}},
        {{{0, 60}}, {true}},
        {{{0, 60}, {64, 124}, {128, 188}}, {true, true, true}}, // exactly the gap apart
        {{{0, 60}, {63, 123}, {126, 186}}, {true, false, true}},
        {{{0, 60}, {50, 110}, {100, 160}, {150, 210}}, {true, false, true, false}},
        {{{0, 60}, {20, 80}, {40, 100}, {70, 130}}, {true, false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelsKept(c.spans), c.kept) << c.spans.size();
}

// The ninth tick falls at sample 1001. Up to a 1000-pixel client it stays on the plot, since 110 +
// 1000 x 780 / 999 truncates to 890. At 1280 it lands at 1281, past the right edge 1170. On a
// 400-pixel plot, ticks 125 samples apart are 50.05 pixels apart, only 2 pixels more than a label
// and under the 4-pixel gap.
TEST(GraphGeometry, TimeLabelsOfEveryWidthDoNotOverlap) {
    // Both lines' characters, their outer blanks left aside: 282..330 under a tick at 300.
    const TimeLabel label = SplitTimeText(QStringLiteral(" 16-05-04 03:02:01"));
    EXPECT_EQ(TimeLabelSpan(300, label), (LabelSpan{282, 330}));
    struct Case {
        int clientWidth;
        std::size_t drawn; // of the ticks on the plot
        std::size_t ticks;
    };
    // 1000 samples: a tick every eighth of the plot, labels 48 pixels wide. Up to 620
    // pixels the plot keeps 400 pixels, with ticks 50 apart: every other label. From 640
    // on the ticks are at least 52 apart and all are labelled.
    for (const Case& c : {Case{300, 5, 9}, Case{500, 5, 9}, Case{620, 5, 9}, Case{630, 5, 9},
                          Case{640, 9, 9}, Case{1000, 9, 9}, Case{1280, 8, 8}}) {
        const Rect area = PlotArea(c.clientWidth, 700);
        GraphState g;
        g.m_firstSample = 1;
        g.m_lastSample = 1000;
        MapSamples(g, 1, area);
        std::vector<LabelSpan> spans;
        for (const TimeTick& t : TimeTicks(g, area))
            if (t.x >= area.left && t.x <= area.right)
                spans.push_back(TimeLabelSpan(t.x, label));
        const std::vector<bool> kept = LabelsKept(spans);
        EXPECT_EQ(spans.size(), c.ticks) << c.clientWidth;
        EXPECT_EQ(static_cast<std::size_t>(std::count(kept.begin(), kept.end(), true)), c.drawn)
            << c.clientWidth;
        // The overlap check starts at the int minimum, so the first kept label always passes. It
        // requires only that labels do not overlap, not the 4-pixel gap.
        int end = std::numeric_limits<int>::min();
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (!kept[i])
                continue;
            EXPECT_GE(spans[i].left, end) << c.clientWidth << " label " << i;
            end = spans[i].right;
        }
    }
}

// LayOutGraph sets the plot from the client size and maps the samples and rows. At the full range
// the rows run between the axis ends, here 0..100.
TEST(GraphGeometry, LayoutOfAClientArea) {
    CDataloggerDoc doc = GraphDoc(1, {100}, [](std::size_t g, int) { return float(g); });
    GraphState g = StateFor(doc, 0, 100);
    EXPECT_TRUE(LayOutGraph(QSize(1000, 700), doc, g));
    EXPECT_EQ(g.m_plotRect, (Rect{110, 70, 890, 570}));
    EXPECT_EQ(g.m_layoutRect, g.m_plotRect);
    EXPECT_DOUBLE_EQ(g.SampleDistance(), 780.0 / 99);
    EXPECT_DOUBLE_EQ(g.m_tickValue[0][10], 100);
    // Zoomed, a resize moves the positions with the plot and keeps the rows.
    g.m_fullRange = false;
    g.m_zoomTick0 = {10, 10};
    g.m_zoomTick1 = {12, 12};
    // Zoomed, row 10 comes from the ticks instead: 10 + 10 x 2 = 30. Widening the client to 1390
    // stretches the plot to 1170 pixels, and the sample distance with it, while the rows stay the
    // same.
    EXPECT_TRUE(LayOutGraph(QSize(1000, 700), doc, g));
    EXPECT_DOUBLE_EQ(g.m_tickValue[0][10], 30);
    EXPECT_TRUE(LayOutGraph(QSize(1390, 700), doc, g));
    EXPECT_DOUBLE_EQ(g.SampleDistance(), 1170.0 / 99);
    EXPECT_DOUBLE_EQ(g.m_tickValue[0][10], 30);
}

// Three samples lie left of the plot at 50 pixels each, so the first tick, at x 110, is sample 4.
// A scroll shift of -4 relabels that tick as sample 8 without moving it.
TEST(GraphGeometry, ScrollingMovesLabelsNotTicks) {
    GraphState g;
    g.m_plotX0 = 110 - 3 * 50.0;
    g.m_plotX1 = g.m_plotX0 + 50;
    g.m_scrollRef = 3;
    const Rect area{110, 70, 890, 570};
    const auto before = TimeTicks(g, area);
    g.m_scrollShift = -4;
    const auto after = TimeTicks(g, area);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(before[0].x, after[0].x);
    EXPECT_EQ(before[0].sample, 4);
    EXPECT_EQ(after[0].sample, 8);
}

} // namespace
} // namespace qdl
