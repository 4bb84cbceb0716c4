#include "graphlines.h"

#include "graphgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qdl::graph {

LineWalk MakeLineWalk(const GraphState& g, const Rect& area) {
    LineWalk w;
    w.first = FirstShownSample(g);
    w.last = LastConsideredSample(g, area);
    w.count = static_cast<long long>(g.m_lastSample) - g.m_firstSample;
    const double perPixel = 1.0 / g.SampleDistance();
    w.spp = perPixel >= 1.0e15 ? static_cast<long long>(1.0e15)
            : perPixel > 0     ? static_cast<long long>(perPixel)
                               : 0;
    return w;
}

namespace {

void EverySample(const LineWalk& w, const std::array<bool, 5>& shown,
                 std::array<std::vector<LineOp>, 5>& ops) {
    const long long from = std::max(w.first, 1LL);
    const long long to = std::min(w.last - 1, w.count);
    for (long long m = from; m <= to; ++m)
        for (std::size_t c = 0; c < shown.size(); ++c)
            if (shown[c])
                ops[c].push_back({m, m + 1, false});
}

// The extremes of every channel among window samples from+1 .. to-1, starting from the
// rows' positions `first` (sample from + 1). Only a strictly larger or smaller value
// replaces the current one, so the first of equal extremes wins; hi and lo keep their
// values when nothing in the bucket beats the starting bounds. Written without branches
// on the data, for a fixed channel count, as it runs over every sample of the window.
template <int C>
void BucketExtremes(const float* first, long long from, long long to, std::array<long long, 5>& lo,
                    std::array<long long, 5>& hi) {
    float top[C], bottom[C];
    long long hiAt[C], loAt[C];
    for (int c = 0; c < C; ++c) {
        top[c] = -5000000.0f;
        bottom[c] = 5000000.0f;
        hiAt[c] = hi[c];
        loAt[c] = lo[c];
    }
    const float* row = first;
    for (long long m = from + 1; m < to; ++m, row += C) {
        for (int c = 0; c < C; ++c) {
            const float v = row[c];
            const bool higher = v > top[c];
            const bool lower = v < bottom[c];
            top[c] = higher ? v : top[c];
            hiAt[c] = higher ? m : hiAt[c];
            bottom[c] = lower ? v : bottom[c];
            loAt[c] = lower ? m : loAt[c];
        }
    }
    for (int c = 0; c < C; ++c) {
        hi[c] = hiAt[c];
        lo[c] = loAt[c];
    }
}

// Four channels fill one vector of four floats per row: all four channels' extremes in
// one pass of vector compares. Same rule as above; the indices are counted from the
// bucket's first sample (a bucket is at most a few million samples).
template <>
void BucketExtremes<4>(const float* first, long long from, long long to,
                       std::array<long long, 5>& lo, std::array<long long, 5>& hi) {
    using F4 = float __attribute__((vector_size(16)));
    using I4 = std::int32_t __attribute__((vector_size(16)));
    F4 top = {-5000000.0f, -5000000.0f, -5000000.0f, -5000000.0f};
    F4 bottom = {5000000.0f, 5000000.0f, 5000000.0f, 5000000.0f};
    I4 hiAt = {-1, -1, -1, -1}, loAt = {-1, -1, -1, -1}, at = {0, 0, 0, 0};
    const I4 one = {1, 1, 1, 1};
    const float* row = first;
    for (long long m = from + 1; m < to; ++m, row += 4, at += one) {
        F4 v;
        std::memcpy(&v, row, sizeof v);
        const I4 higher = v > top;
        const I4 lower = v < bottom;
        top = reinterpret_cast<F4>((reinterpret_cast<I4>(v) & higher) |
                                   (reinterpret_cast<I4>(top) & ~higher));
        bottom = reinterpret_cast<F4>((reinterpret_cast<I4>(v) & lower) |
                                      (reinterpret_cast<I4>(bottom) & ~lower));
        hiAt = (at & higher) | (hiAt & ~higher);
        loAt = (at & lower) | (loAt & ~lower);
    }
    for (int c = 0; c < 4; ++c) {
        if (hiAt[c] >= 0)
            hi[c] = from + 1 + hiAt[c];
        if (loAt[c] >= 0)
            lo[c] = from + 1 + loAt[c];
    }
}

using ExtremesFn = void (*)(const float*, long long, long long, std::array<long long, 5>&,
                            std::array<long long, 5>&);

ExtremesFn ExtremesFor(int channels) {
    switch (channels) {
    case 1:
        return BucketExtremes<1>;
    case 2:
        return BucketExtremes<2>;
    case 3:
        return BucketExtremes<3>;
    case 4:
        return BucketExtremes<4>;
    default:
        return BucketExtremes<5>;
    }
}

void Thinned(const LineWalk& w, const WindowSamples& in, const std::array<bool, 5>& shown,
             std::array<std::vector<LineOp>, 5>& ops) {
    const long long start = std::max(w.first, 1LL);
    const long long end = std::min(w.last, w.count);
    const long long buckets = end >= start ? (end - start + 1) / w.spp : 0;
    const int channels = in.channels;
    // Every bucket boundary is the same for all channels, so one pass over the rows finds
    // the extremes of all of them.
    const ExtremesFn extremes = ExtremesFor(channels);
    std::array<long long, 5> lo, hi;
    lo.fill(start);
    hi.fill(start);
    long long s = start;
    for (long long k = 0; k < buckets; ++k) {
        const long long e = (k + 1) * w.spp + start - 1;
        extremes(in.rows + s * channels, s, e, lo, hi); // from window sample s + 1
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
    if (walk.first > walk.count || samples.rows == nullptr || samples.channels < 1 ||
        samples.channels > 5)
        return;
    if (walk.spp < 5)
        EverySample(walk, shown, ops);
    else
        Thinned(walk, samples, shown, ops);
}

} // namespace qdl::graph
