// Small datasets for the zoom and read-out tests: W4 channels on axis 0 with samples from
// a function, segments of samples 60 s apart, and the graph state laid out as a full-range
// paint of a plot area would leave it.
#pragma once

#include "graphgeometry.h"
#include "graphstate.h"
#include "sampledoc.h"

#include <functional>
#include <vector>

namespace qdl::testing {

inline CDataloggerDoc ZoomDoc(int channels, const std::vector<std::uint32_t>& counts,
                              const std::function<float(std::size_t, int)>& value,
                              DateTime start = {2016, 5, 4, 10, 0, 0}) {
    std::vector<SegmentSpec> segments;
    for (std::uint32_t n : counts)
        segments.push_back({n, 60, start});
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_1"), channels, segments);
    for (std::size_t g = 0; g < doc.SampleCount(); ++g)
        for (int c = 0; c < channels; ++c)
            doc.Value(g, c) = value(g, c);
    return doc;
}

// The state after a full-range paint of the current segment with the given axis ends.
inline GraphState LaidOut(const CDataloggerDoc& doc, const Rect& area, double axisMin,
                          double axisMax, std::uint32_t segment = 0) {
    GraphState g;
    g.m_segment = segment;
    g.ResetForSegment(doc);
    g.m_axisMin = {axisMin, axisMin};
    g.m_axisMax = {axisMax, axisMax};
    g.m_plotRect = area;
    graph::MapSamples(g, doc.AxisCount(), area);
    return g;
}

} // namespace qdl::testing
