// The graph's working state: span, axis ends and zoom reset for a new dataset or segment.
#include "autoaxisranges.h"
#include "graphstate.h"
#include "sampledoc.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::MakeDoc;

// Samples are numbered from 1 across the whole dataset: segment 2 starts at 5, after segment 0's
// four samples and segment 1's none. The empty segment 1 gets first 5 and last 4, a span that ends
// before it starts.
TEST(GraphState, ResetForSegmentSpansTheSegmentAndClearsTheZoom) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_7"), 2, {{4, 1}, {0, 1}, {6, 1}});
    struct Case {
        int segment;
        int first;
        int last;
    };
    for (const Case c : {Case{0, 1, 4}, Case{1, 5, 4}, Case{2, 5, 10}}) {
        SCOPED_TRACE(c.segment);
        GraphState g;
        // Every field the reset owns starts at a value other than its reset value, so each
        // expectation below shows that ResetForSegment overwrote it.
        g.m_fullRange = 0;
        g.m_scrollShift = 5;
        g.m_scrollRef = 3;
        g.m_vScrollRef = {1, 2};
        g.m_vScrollShift = {-1, 4};
        g.m_axisMin = {7, 7};
        g.m_segment = static_cast<std::uint32_t>(c.segment);
        g.ResetForSegment(doc);
        EXPECT_EQ(g.m_firstSample, c.first);
        EXPECT_EQ(g.m_lastSample, c.last);
        EXPECT_EQ(g.m_fullRange, 1);
        EXPECT_EQ(g.m_scrollShift, 0);
        EXPECT_EQ(g.m_scrollRef, 0);
        EXPECT_EQ(g.m_vScrollRef, (std::array<int, 2>{0, 0}));
        EXPECT_EQ(g.m_vScrollShift, (std::array<int, 2>{0, 0}));
        // The axis ends must be the automatic ranges of the segment being shown, not the planted
        // 7s.
        const AxisRanges ranges = AutoAxisRanges(doc, g.m_segment);
        EXPECT_EQ(g.m_axisMin, ranges.min);
        EXPECT_EQ(g.m_axisMax, ranges.max);
    }
}

// Segment 1 is shown first, starting at sample 5. A new dataset must go back to segment 0 and span
// its samples 1..4.
TEST(GraphState, ANewDatasetShowsItsFirstSegment) {
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_7"), 2, {{4, 1}, {6, 1}});
    GraphState g;
    g.m_segment = 1;
    g.ResetForSegment(doc);
    EXPECT_EQ(g.m_firstSample, 5);
    g.ResetForDataset(doc);
    EXPECT_EQ(g.m_segment, 0u);
    EXPECT_EQ(g.m_firstSample, 1);
    EXPECT_EQ(g.m_lastSample, 4);
}

TEST(GraphState, AxisEndsFollowTheRecordsRanges) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{50, 10}});
    GraphState g;
    g.ComputeAxisRanges(doc);
    EXPECT_EQ(doc.AxisCount(), 2); // K63: temperature and humidity on the right axis
    // The right axis gets a real range; its low end lies below its high end.
    EXPECT_LT(g.m_axisMin[1], g.m_axisMax[1]);
    EXPECT_EQ(g.m_axisMin, AutoAxisRanges(doc, 0).min);
}

// A one-segment dataset with given extremes per channel (none: no reading counted).
CDataloggerDoc WithExtremes(std::initializer_list<std::optional<std::pair<float, float>>> maxMin,
                            std::initializer_list<std::uint8_t> axes) {
    CDataloggerDoc d;
    d.m_instrumentName = QStringLiteral("590QX_1");
    // The channel and segment counts must be set before AllocateArrays, which sizes the
    // per-channel and per-segment arrays indexed below.
    d.m_header.setChannelCount(static_cast<std::uint8_t>(maxMin.size()));
    d.m_header.setSegmentCount(1);
    d.AllocateArrays();
    int c = 0;
    for (const auto& e : maxMin) {
        // A nullopt leaves the channel's extremes as AllocateArrays made them, which the tests
        // treat as a channel without a reading. The pair is taken as maximum first, minimum
        // second.
        if (e)
            d.m_segments[0].channels[c].extremes = Extremes{e->first, 0, e->second, 0};
        // Unit index 0 is Celsius and index 1 is Fahrenheit; m_unitIndex picks between them per
        // channel.
        d.m_unitName[c][0] = QString::fromUtf16(u"\u00B0C");
        d.m_unitName[c][1] = QString::fromUtf16(u"\u00B0F");
        ++c;
    }
    c = 0;
    // Axes are assigned to channels in list order.
    for (auto a : axes)
        d.m_axisOf[c++] = a;
    return d;
}

TEST(AutoAxisRanges, Cases) {
    using Pair = std::pair<float, float>;
    {
        const CDataloggerDoc d = WithExtremes({Pair{20, 20}}, {0});
        const AxisRanges r = AutoAxisRanges(d, 0);
        EXPECT_EQ(d.AxisCount(), 1);
        // When maximum equals minimum, the axis is padded by a third of the value: 20 ± 20/3.
        EXPECT_NEAR(r.min[0], 20 - 20.0 / 3, 1e-4);
        EXPECT_NEAR(r.max[0], 20 + 20.0 / 3, 1e-4);
    }
    {
        const AxisRanges r = AutoAxisRanges(WithExtremes({Pair{0, 0}}, {0}), 0);
        // A flat reading of zero cannot be padded by a third of itself, so it gets ±0.1 instead.
        EXPECT_DOUBLE_EQ(r.min[0], -0.1);
        EXPECT_DOUBLE_EQ(r.max[0], 0.1);
    }
    {
        const AxisRanges r = AutoAxisRanges(WithExtremes({std::nullopt}, {0}), 0); // no reading
        // With no reading on the axis, the range falls back to -300..2000.
        EXPECT_DOUBLE_EQ(r.min[0], -300);
        EXPECT_DOUBLE_EQ(r.max[0], 2000);
    }
    {
        // A channel without a reading does not widen the others' axis.
        const AxisRanges r = AutoAxisRanges(WithExtremes({Pair{30, 0}, std::nullopt}, {0, 0}), 0);
        // The axis spans only channel 0's 0..30, padded by a third of the 30 span: -10..40.
        EXPECT_DOUBLE_EQ(r.min[0], -10);
        EXPECT_DOUBLE_EQ(r.max[0], 40);
    }
    {
        // Two axes; the second channel shows in degrees Fahrenheit.
        CDataloggerDoc d = WithExtremes({Pair{10, 4}, Pair{30, 0}, Pair{100, 50}}, {0, 0, 1});
        d.m_unitIndex[1] = 1;
        const AxisRanges r = AutoAxisRanges(d, 0);
        EXPECT_EQ(d.AxisCount(), 2);
        // Channel 1 shown in Fahrenheit runs 32..86, so axis 0 spans min(4, 32) = 4 to max(10, 86)
        // = 86. The 82 span adds 82/3 at each end.
        EXPECT_DOUBLE_EQ(r.min[0], 4 - (86 - 4) / 3.0);
        EXPECT_DOUBLE_EQ(r.max[0], 86 + (86 - 4) / 3.0);
        // Axis 1 holds only channel 2: 50..100, padded by 50/3.
        EXPECT_DOUBLE_EQ(r.min[1], 50 - 50 / 3.0);
    }
    {
        const CDataloggerDoc empty;
        // No segments, or one past the last: no crash, the fallback range.
        EXPECT_DOUBLE_EQ(AutoAxisRanges(empty, 0).max[0], 2000);
        EXPECT_DOUBLE_EQ(AutoAxisRanges(WithExtremes({Pair{1, 0}}, {0}), 1).max[0], 2000);
        EXPECT_EQ(empty.AxisCount(), 1);
    }
}

TEST(GraphState, SpanFitsOnlyInsideTheSamples) {
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{50, 10}});
    GraphState g;
    // A span is valid only after it has been set from a segment. One past the segment's 50
    // samples, it no longer fits.
    EXPECT_FALSE(g.SpanFits(doc)) << "a fresh state spans nothing";
    g.SpanCurrentSegment(doc);
    EXPECT_TRUE(g.SpanFits(doc));
    g.m_lastSample = 51;
    EXPECT_FALSE(g.SpanFits(doc));
}

} // namespace
} // namespace qdl
