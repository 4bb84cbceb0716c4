/*
 * Turns the shown part of a graph into line segments for each of up to five channels. MakeLineWalk
 * takes the sample range and a whole number of samples per pixel from the graph state.
 * CollectLines then emits one segment per neighbouring pair of samples when fewer than 5 fall on a
 * pixel. Otherwise it thins each run of spp samples to three segments through the run's lowest and
 * highest points. LineHidden lets the caller skip segments lying wholly outside the plot area.
 */
#include "graphlines.h"

#include "graphgeometry.h"

#include <algorithm>
#include <cmath>

namespace qdl::graph {

LineWalk MakeLineWalk(const GraphState& g, const Rect& area) {
    LineWalk w;
    w.first = FirstShownSample(g);
    w.last = LastConsideredSample(g, area);
    w.count = static_cast<long long>(g.m_lastSample) - g.m_firstSample;
    // Samples per pixel are the inverse of the sample distance, truncated and capped at 1e15. A
    // distance of 0.1 gives 10 and 0.25 gives 4. A positive zero gives the cap, and a negative or
    // NaN result gives 0.
    const double perPixel = 1.0 / g.SampleDistance();
    w.spp = perPixel >= 1.0e15 ? static_cast<long long>(1.0e15)
            : perPixel > 0     ? static_cast<long long>(perPixel)
                               : 0;
    return w;
}

namespace {

void EverySample(const LineWalk& w, const std::array<bool, 5>& shown,
                 std::array<std::vector<LineOp>, 5>& ops) {
    // Sample 0 never starts a segment, and the last segment ends at min(last, count + 1). For
    // first 0, last 4 and count 10 this gives (1,2), (2,3) and (3,4).
    const long long from = std::max(w.first, 1LL);
    const long long to = std::min(w.last - 1, w.count);
    for (long long m = from; m <= to; ++m)
        for (std::size_t c = 0; c < shown.size(); ++c)
            if (shown[c])
                ops[c].push_back({m, m + 1, false});
}

void Thinned(const LineWalk& w, const WindowSamples& in, const std::array<bool, 5>& shown,
             std::array<std::vector<LineOp>, 5>& ops) {
    const long long start = std::max(w.first, 1LL);
    const long long end = std::min(w.last, w.count);
    // With start 1, end 105 and spp 10 there are 10 buckets, ending at samples 10, 20, ..., 100.
    // Each adds three segments (start to low, low to high, high to end), and the tail loop below
    // adds (100,101) through (104,105).
    const long long buckets = end >= start ? (end - start + 1) / w.spp : 0;
    const int channels = std::min(in.channels, 5);
    // Every bucket boundary is the same for all channels, so one pass over the rows finds
    // the extremes of all of them.
    std::array<long long, 5> lo, hi;
    lo.fill(start);
    hi.fill(start);
    long long s = start;
    for (long long k = 0; k < buckets; ++k) {
        const long long e = (k + 1) * w.spp + start - 1;
        std::array<float, 5> top, bottom;
        top.fill(-5000000.0f);
        bottom.fill(5000000.0f);
        const float* row = in.rows + (s)*in.channels; // window sample s + 1
        for (long long m = s + 1; m < e; ++m, row += in.channels) {
            for (int c = 0; c < channels; ++c) {
                if (!shown[c])
                    continue;
                // Only a strictly larger or smaller value replaces: the first extreme wins.
                const float v = row[c];
                if (v > top[c]) {
                    top[c] = v;
                    hi[c] = m;
                }
                if (v < bottom[c]) {
                    bottom[c] = v;
                    lo[c] = m;
                }
            }
        }
        for (int c = 0; c < channels; ++c) {
            if (!shown[c])
                continue;
            ops[c].push_back({s, lo[c], true});
            ops[c].push_back({lo[c], hi[c], true});
            ops[c].push_back({hi[c], e, true});
        }
        s = e;
    }
    // The rest after the last whole bucket, sample by sample. The walk never reaches
    // before the window's first sample.
    for (long long m = std::max(buckets * w.spp + start - 1, 1LL); m <= end - 1; ++m)
        for (int c = 0; c < channels; ++c)
            if (shown[c])
                ops[c].push_back({m, m + 1, false});
}

} // namespace

void CollectLines(const LineWalk& walk, const WindowSamples& samples,
                  const std::array<bool, 5>& shown, std::array<std::vector<LineOp>, 5>& ops) {
    // Nothing is collected when the walk starts past the last sample or there are no rows.
    if (walk.first > walk.count || samples.rows == nullptr)
        return;
    if (walk.spp < 5)
        EverySample(walk, shown, ops);
    else
        Thinned(walk, samples, shown, ops);
}

bool LineHidden(int x1, int y1, int x2, int y2, const Rect& area) {
    // A segment is hidden when both ends lie at or beyond the same edge. The exception is a
    // segment lying exactly along the top or bottom edge, which still draws; one exactly on the
    // left or right edge is hidden.
    const bool onTop = y1 == area.top && y2 == area.top;
    const bool onBottom = y1 == area.bottom && y2 == area.bottom;
    return (y1 <= area.top && y2 <= area.top && !onTop) ||
           (y1 >= area.bottom && y2 >= area.bottom && !onBottom) ||
           (x1 <= area.left && x2 <= area.left) || (x1 >= area.right && x2 >= area.right);
}

} // namespace qdl::graph
