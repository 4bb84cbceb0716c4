// The points a chart draws of one channel of a segment: every sample while they fit,
// otherwise per bucket of samples its minimum and its maximum, in the order they occur, as
// the graph reduces long series, so peaks survive. A reading without a number ("OL",
// "----") is a gap; a bucket without any number is a gap too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qdl {

struct ChartPoint {
    std::uint64_t sample = 0;    // 0-based within the segment
    std::optional<double> value; // nothing: a gap
    bool operator==(const ChartPoint&) const = default;
};

// Rows a segment of `samples` samples takes: all of them when they fit in maxPoints,
// otherwise two per bucket. maxPoints below 2 counts as 2.
std::uint64_t ChartRows(std::uint64_t samples, std::uint32_t maxPoints);

// out receives ChartRows(samples, maxPoints) points; valueAt(n) gives sample n's number.
template <typename ValueAt>
void ReduceForChart(std::uint64_t samples, std::uint32_t maxPoints, ValueAt valueAt,
                    std::vector<ChartPoint>& out) {
    out.clear();
    const std::uint64_t rows = ChartRows(samples, maxPoints);
    out.reserve(rows);
    if (rows == samples) {
        for (std::uint64_t n = 0; n < samples; ++n)
            out.push_back({n, valueAt(n)});
        return;
    }
    const std::uint64_t buckets = rows / 2;
    for (std::uint64_t k = 0; k < buckets; ++k) {
        const std::uint64_t from = k * samples / buckets;
        const std::uint64_t to = (k + 1) * samples / buckets;
        std::optional<double> lo, hi;
        std::uint64_t loAt = from, hiAt = from;
        for (std::uint64_t n = from; n < to; ++n) {
            const std::optional<double> v = valueAt(n);
            if (!v)
                continue;
            // Strictly smaller or larger only: the first of equal extremes stays.
            if (!lo || *v < *lo) {
                lo = v;
                loAt = n;
            }
            if (!hi || *v > *hi) {
                hi = v;
                hiAt = n;
            }
        }
        if (!lo) {
            out.push_back({from, std::nullopt});
            out.push_back({to - 1, std::nullopt});
        } else if (loAt <= hiAt) {
            out.push_back({loAt, lo});
            out.push_back({hiAt, hi});
        } else {
            out.push_back({hiAt, hi});
            out.push_back({loAt, lo});
        }
    }
}

} // namespace qdl
