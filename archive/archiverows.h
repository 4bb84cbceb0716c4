// What the archive keeps of a dataset: its content hash (header, segments and samples, not
// the graph settings, so the same recording downloaded twice hashes the same) and each
// sample as a row with its UTC instant and each channel's shown value and state.
#pragma once

#include "dataloggerdoc.h"
#include "localtime.h"
#include "readingstate.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace qdl::archive {

// A channel's state as the index stores it (its number).
using SampleState = ReadingState;

struct SampleRow {
    std::uint64_t index = 0;   // 0-based within the download
    std::int64_t utc = 0;      // seconds since 1970-01-01T00:00:00Z
    std::uint32_t segment = 0; // 1-based, as the exports number them
    std::uint64_t number = 0;  // 1-based within the segment
    std::array<std::optional<double>, kRecordChannels> value{}; // in the unit in use
    std::array<SampleState, kRecordChannels> state{};
};

// SHA-256 of the recording in hex: the 48 header bytes, the per-segment counts, intervals
// and starts, and every sample value.
QString ContentHash(const CDataloggerDoc& doc);

// Calls row for every sample in order; stops early when it returns false (then false).
bool ForEachSampleRow(const CDataloggerDoc& doc, const std::function<bool(const SampleRow&)>& row);

// Seconds since the epoch of a local calendar time whose offset from UTC is known.
std::int64_t UtcSeconds(const DateTime& local, long utcOffset);

} // namespace qdl::archive
