// The graph's working state: span, axis ends and zoom reset for a new dataset or segment.
#include "graphstate.h"
#include "sampledoc.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::MakeDoc;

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
        g.m_fullRange = 0;
        g.m_scrollShift = 5;
        g.m_scrollRef = 3;
        g.m_vScrollRef = {1, 2};
        g.m_vScrollShift = {-1, 4};
        g.m_axisMin = {7, 7};
        doc.m_currentSegment = c.segment;
        g.ResetForSegment(doc);
        EXPECT_EQ(g.m_firstSample, c.first);
        EXPECT_EQ(g.m_lastSample, c.last);
        EXPECT_EQ(g.m_fullRange, 1);
        EXPECT_EQ(g.m_scrollShift, 0);
        EXPECT_EQ(g.m_scrollRef, 0);
        EXPECT_EQ(g.m_vScrollRef, (std::array<int, 2>{0, 0}));
        EXPECT_EQ(g.m_vScrollShift, (std::array<int, 2>{0, 0}));
        EXPECT_EQ(g.m_axisMin, doc.m_autoAxisMin);
        EXPECT_EQ(g.m_axisMax, doc.m_autoAxisMax);
    }
}

TEST(GraphState, AxisEndsFollowTheRecordsRanges) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{50, 10}});
    GraphState g;
    g.ComputeAxisRanges(doc);
    EXPECT_EQ(doc.m_axisCount, 2); // K63: temperature and humidity on the right axis
    EXPECT_LT(g.m_axisMin[1], g.m_axisMax[1]);
    EXPECT_EQ(g.m_axisMin, doc.m_autoAxisMin);
}

TEST(GraphState, SpanFitsOnlyInsideTheSamples) {
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{50, 10}});
    GraphState g;
    EXPECT_FALSE(g.SpanFits(doc)) << "a fresh state spans nothing";
    g.SpanCurrentSegment(doc);
    EXPECT_TRUE(g.SpanFits(doc));
    g.m_lastSample = 51;
    EXPECT_FALSE(g.SpanFits(doc));
}

} // namespace
} // namespace qdl
