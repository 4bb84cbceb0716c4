// The read-out's nearest sample and channel, its texts and the crosshair's pixels.
#include "graphreadout.h"
#include "zoomdoc.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace qdl::graph {
namespace {

using testing::LaidOut;
using testing::ZoomDoc;

// The expected xs is the pixel of the chosen sample, not the mouse x.
TEST(GraphReadout, NearestSampleByHalfDistance) {
    struct Case {
        int plotRight;      // 10 samples over right - 110 pixels
        double mouseOffset; // from the third sample (global 2)
        long long sample;
    };
    const Case cases[] = {
        // 500 pixels: 55.56 apart, half distance 27.78.
        {610, 27, 2},
        {610, 28, 3},
        {610, -27, 2},
        {610, -28, 1},
        // 450 pixels: 50 apart; exactly half way picks the earlier sample.
        {560, 25, 2},
        {560, 26, 3},
    };
    for (const Case& c : cases) {
        CDataloggerDoc doc = ZoomDoc(1, {10}, [](std::size_t, int) { return 1.0f; });
        const Rect area{110, 70, c.plotRight, 270};
        const GraphState g = LaidOut(doc, area, 0, 10);
        const double third = g.m_plotX0 + 2 * g.SampleDistance();
        // Mouse positions are whole pixels, so the target is rounded first; offset 27 from 55.56
        // spacing stays below the 27.78 half-distance.
        const int x = static_cast<int>(std::lround(third + c.mouseOffset));
        const NearestSample n = NearestSampleAt(doc, g, x);
        EXPECT_EQ(n.g, c.sample) << c.plotRight << " " << c.mouseOffset;
        EXPECT_DOUBLE_EQ(n.xs, g.m_plotX0 + c.sample * g.SampleDistance());
    }
}

TEST(GraphReadout, NearestSampleStaysInsideTheSegment) {
    // Segment 1 (10 samples after 5) shown.
    CDataloggerDoc doc = ZoomDoc(1, {5, 10}, [](std::size_t, int) { return 1.0f; });
    const Rect area{110, 70, 560, 270};
    GraphState g = LaidOut(doc, area, 0, 10, 1);
    // The whole segment spans the plot, so pixel 560 is global sample 5 + 9 = 14.
    EXPECT_EQ(NearestSampleAt(doc, g, 560).g, 14) << "the right edge is the last sample";

    // A narrowed window still reads up to the segment's end.
    g.m_lastSample = 10; // global 5..9
    // Positions must be mapped again after m_lastSample changes, or the old pixel layout would
    // still be used.
    graph::MapSamples(g, 1, area);
    EXPECT_EQ(NearestSampleAt(doc, g, 560).g, 9);
    // Far past the right edge the pick clamps to the segment's end (14), not to the window's end
    // (9).
    EXPECT_EQ(NearestSampleAt(doc, g, 9999).g, 14);

    // Panned so that the first sample lies right of the left edge: never before it.
    g.m_plotX0 += 100;
    g.m_plotX1 += 100;
    EXPECT_EQ(NearestSampleAt(doc, g, 110).g, 5);
}

// Axis 0..100 over 200 pixels gives 2 pixels per unit from the bottom at 270: 20 lies at 230, and
// 50 at 170.
TEST(GraphReadout, NearestChannelByHeight) {
    CDataloggerDoc doc = ZoomDoc(3, {10}, [](std::size_t, int c) {
        return c == 0 ? 20.0f : c == 1 ? 50.0f : 50.0f;
    });
    const Rect area{110, 70, 510, 270};
    const GraphState g = LaidOut(doc, area, 0, 100);
    // Values 20 and 50 lie at y 230 and 170.
    EXPECT_EQ(NearestChannel(doc, g, 3, 229), 0);
    EXPECT_EQ(NearestChannel(doc, g, 3, 201), 0) << "29 above 20 and 31 below 50";
    EXPECT_EQ(NearestChannel(doc, g, 3, 199), 1) << "channel 2 ties with 1: the first wins";
    EXPECT_EQ(NearestChannel(doc, g, 3, 0), 1);
}

// Global sample 8 is the second of segment 2 (7 + 1), so the number counts from 1 within the
// segment. Its value is 8 + 0.25 + channel 0 = 8.25, and its time is one minute after the
// segment's start.
TEST(GraphReadout, TextsCountWithinTheSegment) {
    CDataloggerDoc doc =
        ZoomDoc(2, {7, 5}, [](std::size_t g, int c) { return float(g) + 0.25f + c; },
                {2016, 5, 4, 10, 0, 0});
    const ReadoutTexts t = MakeReadoutTexts(doc, 8, 0); // the second sample of segment 2
    // Each text begins with a single space.
    EXPECT_EQ(t.channel, u' ' + doc.m_channelName[0]);
    EXPECT_EQ(t.number, " 2");
    EXPECT_EQ(t.time, " 16-05-04 10:01:00");
    EXPECT_EQ(t.value, " 8.25" + doc.UnitInUse(0));

    doc.m_unitIndex[0] = 1; // °F
    ASSERT_EQ(doc.UnitInUse(0), u"\u00B0F");
    // 8.25 × 9 / 5 + 32 = 14.85 + 32 = 46.85.
    EXPECT_EQ(MakeReadoutTexts(doc, 8, 0).value, QString(" 46.85\u00B0F"));
}

// Grey 200 XOR 200 gives 0, and white 255 XOR 200 gives 55. The crossing pixel, XORed twice, is
// back to grey. Pixel (6, 8) lies on neither line and stays untouched.
TEST(GraphReadout, CrosshairIsTheReversibleDrawing) {
    const QRgb grey = qRgb(200, 200, 200);
    QImage base(20, 20, QImage::Format_RGB32);
    base.fill(grey);
    base.setPixel(12, 7, qRgb(255, 255, 255));
    const Rect area{2, 2, 18, 18};
    QImage out = base;
    {
        QPainter p(&out);
        DrawCrosshair(p, base, 5, 7, area, grey);
    }
    EXPECT_EQ(out.pixel(10, 7), qRgb(0, 0, 0)) << "background under the line turns black";
    EXPECT_EQ(out.pixel(12, 7), qRgb(55, 55, 55)) << "white turns its XOR with the background";
    EXPECT_EQ(out.pixel(5, 12), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(5, 7), grey) << "the crossing pixel is drawn twice";
    EXPECT_EQ(out.pixel(2, 7), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(18, 7), grey) << "lines end before the right edge";
    EXPECT_EQ(out.pixel(5, 18), grey) << "and before the bottom edge";
    EXPECT_EQ(out.pixel(1, 7), grey);
    EXPECT_EQ(out.pixel(6, 8), grey);
}

// A cross counts as in reach up to 5 pixels outside each edge: 105 and 65 pass, and one more pixel
// (104, or 276 below the bottom at 270) fails.
TEST(GraphReadout, CrossInReachOfThePlot) {
    const Rect area{110, 70, 510, 270};
    EXPECT_TRUE(CrossInReach(105, 65, area));
    EXPECT_TRUE(CrossInReach(515, 275, area));
    EXPECT_FALSE(CrossInReach(300, 276, area));
    EXPECT_FALSE(CrossInReach(104, 100, area));
}

} // namespace
} // namespace qdl::graph
