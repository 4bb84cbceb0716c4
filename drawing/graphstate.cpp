/*
 * Resets and checks a GraphState against a document. ResetForSegment sets the window to the
 * segment's samples, then takes the automatic axis ends, then returns to full range;
 * ResetForDataset does the same for segment 0.
 */
#include "graphstate.h"

#include "autoaxisranges.h"
#include "dataloggerdoc.h"

#include <algorithm>

namespace qdl {

void GraphState::ResetZoom() {
    m_fullRange = true;
    m_scrollShift = 0;
    m_scrollRef = 0;
    m_vScrollShift = {0, 0};
    m_vScrollRef = {0, 0};
}

void GraphState::SpanCurrentSegment(const CDataloggerDoc& doc) {
    const auto s = m_segment;
    // A segment past the document's gives the empty window 1..0, which SpanFits rejects.
    if (s >= doc.m_segments.size()) {
        m_firstSample = 1;
        m_lastSample = 0;
        return;
    }
    m_firstSample = static_cast<int>(1 + doc.SegmentFirst(s));
    m_lastSample = static_cast<int>(m_firstSample - 1 + doc.m_segments[s].sampleCount);
}

void GraphState::ComputeAxisRanges(const CDataloggerDoc& doc) {
    const AxisRanges ranges = AutoAxisRanges(doc, m_segment);
    m_axisMin = ranges.min;
    m_axisMax = ranges.max;
}

void GraphState::ResetForSegment(const CDataloggerDoc& doc) {
    SpanCurrentSegment(doc);
    ComputeAxisRanges(doc);
    ResetZoom();
}

void GraphState::ResetForDataset(const CDataloggerDoc& doc) {
    m_segment = 0;
    ResetForSegment(doc);
}

bool GraphState::SpanFits(const CDataloggerDoc& doc) const {
    // The last test asks that the values hold every channel of the window's last sample.
    return m_firstSample >= 1 && m_lastSample >= m_firstSample &&
           static_cast<std::uint64_t>(m_lastSample) <= doc.SampleCount() &&
           static_cast<std::size_t>(m_lastSample) * static_cast<std::size_t>(doc.ChannelCount()) <=
               doc.m_values.size();
}

} // namespace qdl
