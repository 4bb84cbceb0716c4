// Zoom, scroll bars, wheel and drag limit on numbers.
#include "graphzoom.h"
#include "zoomdoc.h"

#include <gtest/gtest.h>

namespace qdl::graph {
namespace {

using testing::LaidOut;
using testing::ZoomDoc;

// A 600 x 380 client: plot area (110, 70)-(510, 270), 400 x 200 pixels.
constexpr Rect kArea{110, 70, 510, 270};

// One channel whose values run 0..49 and repeat, laid out in the fixed plot area with axis
// 0..axisMax.
struct ZoomRig {
    explicit ZoomRig(double axisMax = 100, std::uint32_t samples = 100)
        : doc(ZoomDoc(1, {samples}, [](std::size_t g, int) { return float(g % 50); })),
          g(LaidOut(doc, kArea, 0, axisMax)) {}
    CDataloggerDoc doc;
    GraphState g;
};

// The bottom edge y 170 lies 100 pixels above 270, so its value is 100 × 100 / 200 = 50. The step
// is 2.5, giving rows 50, 62.5 at row 5 and 75 at row 10, the value at the top edge y 120.
TEST(GraphZoom, RectangleGivesRowsInThousandths) {
    ZoomRig rig;
    ZoomTo(rig.g, 1, kArea, {150, 120}, {350, 170});
    // After a zoom m_fullRange is 0, and the scroll and wheel tests below depend on that.
    EXPECT_EQ(rig.g.m_fullRange, 0);
    // Row 0 is the value at the bottom edge, the step a tenth of the height: 5 x 100 / 200.
    EXPECT_DOUBLE_EQ(rig.g.m_zoomTick0[0], 50000 * double(0.001f));
    EXPECT_DOUBLE_EQ(rig.g.m_zoomTick1[0], 52500 * double(0.001f));
    UpdateZoomedRows(rig.g);
    EXPECT_EQ(ValueLabel(rig.g.m_tickValue[0][0]), "50.000");
    EXPECT_EQ(ValueLabel(rig.g.m_tickValue[0][5]), "62.500");
    EXPECT_EQ(ValueLabel(rig.g.m_tickValue[0][10]), "75.000");
}

// Numbers behind the cases: 10 pixels on range 100 give step 0.5, which is 500 thousandths, while
// on range 0.1 the step is 0.0005, half a thousandth. Samples lie 400 / 99 ≈ 4.04 pixels apart. A
// 4-pixel width would stretch one interval to 400 / 4 × 4.04 ≈ 404 pixels, past the 400-pixel
// plot, while 5 pixels give about 323. On axis 1e7 the bottom value 5e6 is 5e9 thousandths, beyond
// 32 bits.
TEST(GraphZoom, WhichRectanglesZoom) {
    struct Case {
        const char* what;
        double axisMax;
        std::uint32_t samples;
        Point start, end;
        bool accepted;
    };
    const Case cases[] = {
        {"50 pixels high", 100, 100, {150, 120}, {350, 170}, true},
        {"corners in any order", 100, 100, {350, 170}, {150, 120}, true},
        {"9 pixels high: no grid step", 100, 100, {150, 120}, {350, 129}, false},
        {"10 pixels high on range 0.1: step 0.0005", 0.1, 100, {150, 120}, {350, 130}, false},
        {"10 pixels high on range 100", 100, 100, {150, 120}, {350, 130}, true},
        {"3 pixels wide", 100, 100, {150, 120}, {153, 170}, false},
        {"one interval would exceed the plot width", 100, 100, {150, 120}, {154, 170}, false},
        {"5 pixels wide", 100, 100, {150, 120}, {155, 170}, true},
        {"a single sample", 100, 1, {150, 120}, {350, 170}, false},
        {"rows beyond 32-bit thousandths", 1e7, 100, {150, 120}, {350, 170}, false},
    };
    for (const Case& c : cases) {
        ZoomRig rig(c.axisMax, c.samples);
        EXPECT_EQ(ZoomAccepted(rig.g, 1, kArea, int(c.samples), c.start, c.end), c.accepted)
            << c.what;
    }
}

TEST(GraphZoom, ZoomStretchesPositionsAndSetsTheScrollRecords) {
    ZoomRig rig;
    // Zooming a 100-pixel-wide rectangle to 400 pixels stretches the spacing by a factor of 4.
    const double dx = rig.g.SampleDistance(); // 400 / 99
    ZoomTo(rig.g, 1, kArea, {210, 120}, {310, 170});
    EXPECT_DOUBLE_EQ(rig.g.SampleDistance(), dx * 4);
    // The rectangle's left edge now lies on the plot's left edge.
    EXPECT_NEAR(rig.g.m_plotX0 + (210 - 110) / dx * rig.g.SampleDistance(), 110, 1e-9);
    // (210 − 110) / 4.04 = 24.75, truncated to 24 whole samples.
    EXPECT_EQ(rig.g.m_scrollRef, 24); // samples left of the rectangle
    EXPECT_EQ(rig.g.m_hScrollInfo.min, 0);
    EXPECT_EQ(rig.g.m_hScrollInfo.max, 100);
    EXPECT_EQ(rig.g.m_hScrollInfo.pos, 25);
    EXPECT_EQ(rig.g.m_vScrollRef[0], 5);
    EXPECT_EQ(rig.g.m_vScrollRange[0], 10);
    EXPECT_EQ(rig.g.m_vScrollInfo[0].max, 10);
    EXPECT_EQ(rig.g.m_vScrollInfo[0].pos, 5);
}

// After panning one row, the value at y 210 is 60 of 200 pixels above the bottom. A second zoom
// whose rectangle bottom is 210 must start its rows there, so it uses the panned values, not the
// first zoom's.
TEST(GraphZoom, ASecondZoomAfterPanningShowsItsRectangle) {
    ZoomRig rig;
    ZoomTo(rig.g, 1, kArea, {150, 120}, {350, 170});
    VScroll(rig.g, 0, ScrollAction::LineBack);
    UpdateZoomedRows(rig.g);
    const double bottomValue =
        rig.g.m_tickValue[0][0] + (rig.g.m_tickValue[0][10] - rig.g.m_tickValue[0][0]) * 60 / 200;
    ZoomTo(rig.g, 1, kArea, {150, 100}, {350, 210});
    UpdateZoomedRows(rig.g);
    EXPECT_NEAR(rig.g.m_tickValue[0][0], bottomValue, 0.001);
}

// The position is 25 − shift, with a page of 25 and bounds 0..100. PageBack from shift −10 goes 35
// → 10. PageForward from −60 goes 85 → 110, clamped to 100. Released keeps 25 + 3 = 28. Line steps
// already at 0 or 100 do not move.
TEST(GraphScroll, HorizontalBar) {
    struct Case {
        ScrollAction action;
        int thumb;
        int startShift;
        long long pos;
    };
    // After the zoom above: reference 24, 100 samples, page trunc(400 / dx) + 1 = 25.
    const Case cases[] = {
        {ScrollAction::LineBack, 0, 0, 24},    {ScrollAction::LineForward, 0, 0, 26},
        {ScrollAction::PageBack, 0, 0, 0},     {ScrollAction::PageBack, 0, -10, 10},
        {ScrollAction::PageForward, 0, 0, 50}, {ScrollAction::PageForward, 0, -60, 100},
        {ScrollAction::Thumb, 40, 0, 40},      {ScrollAction::Released, 0, -3, 28},
        {ScrollAction::LineBack, 0, 25, 0},    {ScrollAction::LineForward, 0, -75, 100},
    };
    for (const Case& c : cases) {
        ZoomRig rig;
        ZoomTo(rig.g, 1, kArea, {210, 120}, {310, 170});
        rig.g.m_scrollShift = c.startShift;
        HScroll(rig.g, kArea, 100, c.action, c.thumb);
        EXPECT_EQ(HScrollPos(rig.g), c.pos) << int(c.action) << " from " << c.startShift;
        EXPECT_EQ(rig.g.m_hScrollInfo.pos, c.pos);
    }
}

// Line and page steps stop at shift 6 (position 0) and shift −4 (position 10), so a page from 0
// goes straight to an end. The thumb case expects a thumb of 3 to become shift 3.
TEST(GraphScroll, VerticalBar) {
    struct Case {
        ScrollAction action;
        int thumb;
        int startShift;
        int shift;
    };
    // Range 10, reference 5: position 6 - shift.
    const Case cases[] = {
        {ScrollAction::LineBack, 0, 0, 1}, {ScrollAction::LineForward, 0, 0, -1},
        {ScrollAction::LineBack, 0, 6, 6}, {ScrollAction::LineForward, 0, -4, -4},
        {ScrollAction::PageBack, 0, 0, 6}, {ScrollAction::PageForward, 0, 0, -4},
        {ScrollAction::Thumb, 3, 0, 3},    {ScrollAction::Released, 0, 2, 2},
    };
    for (const Case& c : cases) {
        ZoomRig rig;
        ZoomTo(rig.g, 1, kArea, {150, 120}, {350, 170});
        rig.g.m_vScrollShift[0] = c.startShift;
        VScroll(rig.g, 0, c.action, c.thumb);
        EXPECT_EQ(rig.g.m_vScrollShift[0], c.shift) << int(c.action) << " from " << c.startShift;
        EXPECT_EQ(rig.g.m_vScrollInfo[0].pos, 6 - c.shift);
    }
}

// The first and last 30 pixels are dead zones clamped to the ends. Between them 780 − 60 = 720
// pixels map linearly, so 360 pixels in is half of 40 000.
TEST(GraphScroll, ThumbOfALongWindowFollowsTheMouse) {
    // A 1000-pixel client: plot 110..890, 780 wide; 40 000 samples.
    const Rect area{110, 70, 890, 570};
    EXPECT_EQ(ThumbFromMouse(110 + 15, area, 40000), 0);
    EXPECT_EQ(ThumbFromMouse(110 + 29, area, 40000), 0);
    EXPECT_EQ(ThumbFromMouse(890 - 30, area, 40000), 40000);
    EXPECT_EQ(ThumbFromMouse(890 - 29, area, 40000), 40000);
    EXPECT_EQ(ThumbFromMouse(110 + 30 + 360, area, 40000), 20000);
}

// Wheel returns false and leaves the shift alone at full range. Once zoomed, the sign alone picks
// a step of one sample.
TEST(GraphScroll, WheelMovesOneSampleOnlyWhenZoomed) {
    ZoomRig rig;
    EXPECT_FALSE(Wheel(rig.g, 100, 120)) << "full range";
    EXPECT_EQ(rig.g.m_scrollShift, 0);

    ZoomTo(rig.g, 1, kArea, {210, 120}, {310, 170});
    struct Case {
        int startShift;
        int delta;
        int shift;
    };
    const Case cases[] = {
        {0, 240, 1},      // away from the user: one earlier sample, whatever the delta
        {0, -120, -1},    // towards the user: one later sample
        {0, 0, 0},        // no vertical turn
        {25, 120, 25},    // at position 0 nothing earlier
        {25, -120, 24},   // but the way back is open
        {-75, -120, -75}, // at the last position nothing later
        {-75, 120, -74},
    };
    for (const Case& c : cases) {
        rig.g.m_scrollShift = c.startShift;
        const bool moved = Wheel(rig.g, 100, c.delta);
        // Wheel reports a move exactly when the shift changed, and the bar position is then kept
        // in step.
        EXPECT_EQ(moved, c.shift != c.startShift);
        EXPECT_EQ(rig.g.m_scrollShift, c.shift) << c.startShift << " by " << c.delta;
        if (moved) {
            EXPECT_EQ(rig.g.m_hScrollInfo.pos, HScrollPos(rig.g));
        }
    }
}

// The limit lies 50 pixels outside each edge: 320 below the bottom at 270, 20 above the top at 70,
// 560 and 60 beside 510 and 110. Reaching it counts as beyond. Clamping pulls a point onto the
// nearest edge on each axis.
TEST(GraphZoom, DragLimitAndClamping) {
    struct Case {
        Point mouse;
        bool beyond;
    };
    const Case cases[] = {
        {{300, 319}, false}, {{300, 320}, true}, {{300, 21}, false}, {{300, 20}, true},
        {{559, 100}, false}, {{560, 100}, true}, {{61, 100}, false}, {{60, 100}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BeyondDragLimit(c.mouse, kArea), c.beyond) << c.mouse.x << "," << c.mouse.y;
    EXPECT_EQ(ClampToArea({0, 999}, kArea), (Point{110, 270}));
    EXPECT_EQ(ClampToArea({600, 10}, kArea), (Point{510, 70}));
}

} // namespace
} // namespace qdl::graph
