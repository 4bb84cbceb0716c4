// A dataset's sample rows one at a time, pulled by the caller: the index's writer fills
// millions of rows in a tight loop without a call through std::function for each.
#pragma once

#include "archiverows.h"
#include "sampleclock.h"
#include "valuetext.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qdl::archive {

class SampleRows {
public:
    explicit SampleRows(const CDataloggerDoc& doc);

    // Fills row with the next sample in order; false after the last.
    bool Next(SampleRow& row);

    // The channels the rows carry (the rest of each row's values stay empty).
    int Channels() const { return m_channels; }

private:
    const CDataloggerDoc& m_doc;
    int m_channels = 0;
    std::vector<ValueText> m_texts;
    std::uint32_t m_segment = 0; // the segment of the next row
    std::uint32_t m_n = 0;       // the next row's place within it
    std::uint64_t m_g = 0;       // the next row's index in the download
    std::optional<SampleClock> m_clock;
};

// The UTC instants of the first and the last row (nullopt without rows), found without
// going through the rows between.
std::optional<std::pair<std::int64_t, std::int64_t>> UtcSpan(const CDataloggerDoc& doc);

} // namespace qdl::archive
