// One logger's downloads merged into one dataset. Where downloads overlap in time the
// later download's samples stand: each older segment keeps only the samples outside the
// time spans of the later downloads' segments, trimmed at its ends or split where a later
// one covers its middle, each piece still a segment of one constant interval. A piece that
// goes on exactly where another download's piece ends (same interval, the next sample
// time) is joined to it, so a logger downloaded again and again reads as one run. The
// header, channels and graph settings are those of the newest download.
#pragma once

#include "dataloggerdoc.h"
#include "localtime.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qdl {

class HistoryMerger {
public:
    enum class Added {
        Whole,          // every sample of the download stands
        Partly,         // later downloads cover some of its samples
        Covered,        // later downloads cover all of its samples
        LayoutDiffers,  // other channels, units or resolution than the newest: left out
        TooManySamples, // the merged dataset would pass the record's sample count: left out
    };

    // Adds the next download, the newest first, then each older one.
    Added Add(const CDataloggerDoc& download);

    // Samples kept so far.
    std::uint64_t SampleCount() const { return m_samples; }
    // The merged dataset: the kept pieces in time order, each a segment with its own
    // statistics; segment 0 current. Without any kept sample it has no segment.
    CDataloggerDoc Take();

private:
    struct Piece {
        std::int64_t utc = 0; // the first sample's instant
        std::uint32_t interval = 0;
        std::uint32_t count = 0;
        int download = 0; // 0 for the newest
        DateTime start;   // local time
        std::vector<float> values;
    };

    bool SameLayout(const CDataloggerDoc& download) const;

    bool m_hasNewest = false;
    CDataloggerDoc m_newest; // header, channels and settings, without the samples
    std::vector<Piece> m_pieces;
    // The closed spans [first, last] (UTC seconds) of the segments of every download
    // added so far, in no order.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_covered;
    std::uint64_t m_samples = 0;
    int m_downloads = 0; // downloads added
};

} // namespace qdl
