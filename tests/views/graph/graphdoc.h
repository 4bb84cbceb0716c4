// Small datasets for the graph tests: W4-style channels (all on axis 0 by default) whose
// samples come from a function, with the graph state spanning the current segment.
#pragma once

#include "graphstate.h"
#include "sampledoc.h"

#include <functional>
#include <vector>

namespace qdl::testing {

using SampleFn = std::function<float(std::size_t globalIndex, int channel)>;

inline CDataloggerDoc GraphDoc(int channels, const std::vector<std::uint32_t>& counts,
                               const SampleFn& value) {
    std::vector<SegmentSpec> segments;
    for (std::uint32_t n : counts)
        segments.push_back({n, 60, {2016, 5, 4, 3, 2, 1}});
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_1"), channels, segments);
    for (std::size_t g = 0; g < doc.SampleCount(); ++g)
        for (int c = 0; c < channels; ++c)
            doc.Value(g, c) = value(g, c);
    doc.m_markPoints = {};
    return doc;
}

// The state a fresh dataset gets, with the axis ends given.
inline GraphState StateFor(const CDataloggerDoc& doc, double axisMin, double axisMax,
                           std::uint32_t segment = 0) {
    GraphState g;
    g.m_segment = segment;
    g.ResetForSegment(doc);
    g.m_axisMin = {axisMin, axisMin};
    g.m_axisMax = {axisMax, axisMax};
    return g;
}

} // namespace qdl::testing
