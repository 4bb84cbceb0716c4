// Which line operations draw the data of the time window: every sample joined to the
// next while fewer than five samples fall on a pixel, otherwise buckets of spp samples
// drawn as three strokes through the bucket's start, minimum, maximum and end. The cost
// follows the plot width; only the samples from M0 to one plot width further are read.
#pragma once

#include "graphstate.h"

#include <array>
#include <cstddef>
#include <vector>

namespace qdl::graph {

// One stroke between two window samples: a SampleLine joins a and a + 1 (point marks are
// circles), a SegmentLine joins a and b (point marks are six pixels).
struct LineOp {
    long long a = 0;
    long long b = 0;
    bool segment = false;
    bool operator==(const LineOp&) const = default;
};

// The window-sample range the lines walk.
struct LineWalk {
    long long first = 0; // M0
    long long last = 0;  // ML
    long long count = 0; // W = m_lastSample - m_firstSample
    long long spp = 0;   // whole samples per pixel
};

LineWalk MakeLineWalk(const GraphState& g, const Rect& area);

// The samples of the time window: window sample M of channel c is
// rows[(M - 1) * channels + c] (M from 1 to count + 1).
struct WindowSamples {
    const float* rows = nullptr;
    int channels = 0;
};

// Appends the operations of every channel whose shown flag is set to ops[channel].
void CollectLines(const LineWalk& walk, const WindowSamples& samples,
                  const std::array<bool, 5>& shown, std::array<std::vector<LineOp>, 5>& ops);

// A stroke that would only draw outside the plot area: both ends at or beyond the same
// edge (a stroke running exactly along the top or bottom edge is drawn).
inline bool LineHidden(int x1, int y1, int x2, int y2, const Rect& area) {
    const bool onTop = y1 == area.top && y2 == area.top;
    const bool onBottom = y1 == area.bottom && y2 == area.bottom;
    return (y1 <= area.top && y2 <= area.top && !onTop) ||
           (y1 >= area.bottom && y2 >= area.bottom && !onBottom) ||
           (x1 <= area.left && x2 <= area.left) || (x1 >= area.right && x2 >= area.right);
}

} // namespace qdl::graph
