// Which strokes draw the time window: every sample, or buckets of spp samples through
// their extremes, and which strokes are left out.
#include "graphdoc.h"
#include "graphgeometry.h"
#include "graphlines.h"

#include <gtest/gtest.h>
#include <limits>

namespace qdl {
namespace {

using namespace graph;
using testing::GraphDoc;
using testing::StateFor;

struct Walked {
    LineWalk walk;
    std::array<std::vector<LineOp>, 5> ops;
};

Walked Walk(CDataloggerDoc& doc, GraphState& g, const Rect& area, std::array<bool, 5> shown) {
    MapSamples(g, doc.AxisCount(), area);
    Walked w;
    w.walk = MakeLineWalk(g, area);
    const float* rows = doc.m_values.data() + (g.m_firstSample - 1) * doc.ChannelCount();
    CollectLines(w.walk, {rows, doc.ChannelCount()}, shown, w.ops);
    return w;
}

TEST(GraphLines, HundredThousandSamplesThinIntoBucketsAndKeepASpike) {
    constexpr std::size_t kSpike = 50000 - 1; // window sample 50000, inside a bucket
    constexpr std::size_t kDip = 70001 - 1;
    CDataloggerDoc doc = GraphDoc(2, {100000}, [&](std::size_t g, int c) {
        if (c == 0 && g == kSpike)
            return 900.0f;
        if (c == 0 && g == kDip)
            return -900.0f;
        return 20.0f + static_cast<float>(g % 7) * 0.01f;
    });
    GraphState g = StateFor(doc, 0, 40);
    const Walked w = Walk(doc, g, PlotArea(1000, 700), {true, false});
    EXPECT_EQ(w.walk.spp, 128);
    ASSERT_EQ(w.ops[0].size(), 781u * 3 + 31);
    EXPECT_TRUE(w.ops[1].empty()) << "a hidden channel draws nothing";

    std::size_t segments = 0;
    bool spike = false, dip = false;
    for (const LineOp& op : w.ops[0]) {
        segments += op.segment;
        spike |= op.a == 50000 || op.b == 50000;
        dip |= op.a == 70001 || op.b == 70001;
    }
    EXPECT_EQ(segments, 781u * 3);
    EXPECT_TRUE(spike);
    EXPECT_TRUE(dip);
    // Buckets: start, minimum, maximum, end; then single samples up to the last one.
    EXPECT_EQ(w.ops[0][0].a, 1);
    EXPECT_EQ(w.ops[0][2].b, 128);
    EXPECT_EQ(w.ops[0][3].a, 128);
    EXPECT_EQ(w.ops[0][781 * 3].a, 781 * 128);
    EXPECT_EQ(w.ops[0].back(), (LineOp{99998, 99999, false}));
}

TEST(GraphLines, BucketExtremesTakeTheFirstOfEqualValues) {
    // Samples 2..127 strictly inside the first bucket: two equal maxima and minima, in
    // the last channel of datasets of every channel count.
    for (int channels = 1; channels <= 5; ++channels) {
        SCOPED_TRACE(channels);
        const int last = channels - 1;
        CDataloggerDoc doc = GraphDoc(channels, {100000}, [&](std::size_t g, int c) {
            if (c != last)
                return float(g % 5) - 2.0f;
            return g == 9 || g == 19 ? 5.0f : g == 29 || g == 39 ? -5.0f : 0.0f;
        });
        GraphState g = StateFor(doc, -10, 10);
        std::array<bool, 5> shown{};
        shown[last] = true;
        const Walked w = Walk(doc, g, PlotArea(1000, 700), shown);
        ASSERT_GE(w.ops[last].size(), 6u);
        EXPECT_EQ(w.ops[last][0], (LineOp{1, 30, true}));   // start to minimum
        EXPECT_EQ(w.ops[last][1], (LineOp{30, 10, true}));  // minimum to maximum, that order
        EXPECT_EQ(w.ops[last][2], (LineOp{10, 128, true})); // maximum to the bucket's end
        // A flat bucket: its first sample is both extremes.
        EXPECT_EQ(w.ops[last][3], (LineOp{128, 129, true}));
        EXPECT_EQ(w.ops[last][4], (LineOp{129, 129, true}));
    }
}

TEST(GraphLines, FourChannelsThinLikeAnyOtherCount) {
    // Four channels take their own vector path; its strokes match those the general path
    // draws for the same four channels of a five-channel dataset, through repeated
    // extremes, NaN, readings past the starting bounds and flat stretches.
    auto value = [](std::size_t g, int c) {
        const std::size_t k = (g * 2654435761u + static_cast<std::size_t>(c) * 97) % 1000;
        if (k == 3)
            return std::numeric_limits<float>::quiet_NaN();
        if (k == 5)
            return c % 2 ? 6e6f : -6e6f;
        if ((g / 500) % 3 == 1)
            return 1.0f; // flat
        return float(k % 17);
    };
    CDataloggerDoc four = GraphDoc(4, {60000}, value);
    CDataloggerDoc five = GraphDoc(5, {60000}, value);
    GraphState g4 = StateFor(four, 0, 20), g5 = StateFor(five, 0, 20);
    const std::array<bool, 5> shown{true, true, true, true, false};
    const Walked a = Walk(four, g4, PlotArea(1000, 700), shown);
    const Walked b = Walk(five, g5, PlotArea(1000, 700), shown);
    for (int c = 0; c < 4; ++c) {
        ASSERT_GT(a.ops[c].size(), 700u) << c;
        EXPECT_EQ(a.ops[c], b.ops[c]) << c;
    }
}

TEST(GraphLines, TwoThousandSamplesJoinEverySample) {
    CDataloggerDoc doc = GraphDoc(1, {2000}, [](std::size_t g, int) { return float(g % 10); });
    GraphState g = StateFor(doc, 0, 10);
    const Walked w = Walk(doc, g, PlotArea(1000, 700), {true});
    EXPECT_EQ(w.walk.spp, 2);
    ASSERT_EQ(w.ops[0].size(), 1999u);
    for (std::size_t i = 0; i < w.ops[0].size(); ++i)
        ASSERT_EQ(w.ops[0][i],
                  (LineOp{static_cast<long long>(i) + 1, static_cast<long long>(i) + 2, false}));
}

TEST(GraphLines, AWindowPannedPastItsEndDrawsNothing) {
    CDataloggerDoc doc = GraphDoc(1, {50}, [](std::size_t, int) { return 1.0f; });
    GraphState g = StateFor(doc, 0, 10);
    g.m_fullRange = 0;
    g.m_scrollRef = 60; // 60 samples lie left of the plot
    g.m_plotX0 = 110 - 60 * 10.0;
    g.m_plotX1 = g.m_plotX0 + 10;
    const Walked w = Walk(doc, g, PlotArea(1000, 700), {true});
    EXPECT_TRUE(w.ops[0].empty());
}

TEST(GraphLines, StrokesOutsideThePlotAreLeftOut) {
    const Rect a{110, 70, 890, 570};
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        bool hidden;
    };
    for (const Case& c : {
             Case{"inside", 200, 100, 300, 200, false},
             Case{"both above the top", 200, 60, 300, 70, true},
             Case{"exactly along the top", 200, 70, 300, 70, false},
             Case{"crossing the top", 200, 60, 300, 80, false},
             Case{"both below the bottom", 200, 571, 300, 570, true},
             Case{"exactly along the bottom", 200, 570, 300, 570, false},
             Case{"both left of the plot", 110, 100, 50, 200, true},
             Case{"both right of the plot", 890, 100, 900, 200, true},
             Case{"crossing the right edge", 880, 100, 900, 200, false},
         }) {
        EXPECT_EQ(LineHidden(c.x1, c.y1, c.x2, c.y2, a), c.hidden) << c.name;
    }
}

} // namespace
} // namespace qdl
