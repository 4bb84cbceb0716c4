#include "historymerge.h"

#include "instrumentid.h"
#include "modelcatalogue.h"
#include "sampleclock.h"
#include "segmentstatistics.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace qdl {

namespace {

// Far beyond any calendar, and far from overflowing when spans are compared.
constexpr std::int64_t kFarFuture = std::numeric_limits<std::int64_t>::max() / 4;

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t CeilDivide(std::int64_t a, std::int64_t b) {
    return -FloorDivide(-a, b);
}

// The instant of a segment's first sample: its local start as the system resolves it,
// the same instant every sample time of the segment counts from.
std::int64_t SegmentStartUtc(const CDataloggerDoc& doc, std::uint32_t s) {
    const DateTime start = doc.m_segments[s].start.ToDateTime();
    if (const auto t = ToTimeT(start))
        return static_cast<std::int64_t>(*t);
    // A start the C library cannot place: its fields read as UTC still order it.
    using namespace std::chrono;
    const auto days = sys_days{year{start.year} / start.month / start.day};
    return static_cast<std::int64_t>(days.time_since_epoch().count()) * 86400 + start.hour * 3600 +
           start.minute * 60 + start.second;
}

// The instant of the last of count samples (count > 0) from first at interval.
std::int64_t SpanEnd(std::int64_t first, std::uint32_t interval, std::uint32_t count) {
    const std::int64_t steps = static_cast<std::int64_t>(count) - 1;
    if (interval != 0 && steps > (kFarFuture - first) / static_cast<std::int64_t>(interval))
        return kFarFuture;
    return first + steps * static_cast<std::int64_t>(interval);
}

// The runs [first, end) of the indices 0..count-1 whose instants first + k * interval
// lie outside every span.
std::vector<std::pair<std::uint32_t, std::uint32_t>>
KeptRuns(std::int64_t first, std::uint32_t interval, std::uint32_t count,
         const std::vector<std::pair<std::int64_t, std::int64_t>>& spans) {
    std::vector<std::pair<std::int64_t, std::int64_t>> removed; // closed index ranges
    const std::int64_t last = static_cast<std::int64_t>(count) - 1;
    for (const auto& [a, b] : spans) {
        std::int64_t lo = 0;
        std::int64_t hi = last;
        if (interval == 0) {
            // Every sample at the same instant: all covered or none.
            if (first < a || first > b)
                continue;
        } else {
            lo = std::max<std::int64_t>(CeilDivide(a - first, interval), 0);
            hi = std::min<std::int64_t>(FloorDivide(b - first, interval), last);
        }
        if (lo <= hi)
            removed.emplace_back(lo, hi);
    }
    std::sort(removed.begin(), removed.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    std::int64_t next = 0; // first index not yet decided
    for (const auto& [lo, hi] : removed) {
        if (lo > next)
            runs.emplace_back(static_cast<std::uint32_t>(next), static_cast<std::uint32_t>(lo));
        next = std::max(next, hi + 1);
    }
    if (next <= last)
        runs.emplace_back(static_cast<std::uint32_t>(next), count);
    return runs;
}

} // namespace

bool HistoryMerger::SameLayout(const CDataloggerDoc& download) const {
    if (download.ChannelCount() != m_newest.ChannelCount() ||
        download.m_resolution != m_newest.m_resolution ||
        InstrumentId::Parse(download.m_instrumentName).model !=
            InstrumentId::Parse(m_newest.m_instrumentName).model)
        return false;
    for (int c = 0; c < std::min(download.ChannelCount(), kRecordChannels); ++c)
        if (download.m_channelName[c] != m_newest.m_channelName[c] ||
            download.m_unitName[c] != m_newest.m_unitName[c])
            return false;
    return true;
}

HistoryMerger::Added HistoryMerger::Add(const CDataloggerDoc& download) {
    if (m_hasNewest && !SameLayout(download))
        return Added::LayoutDiffers;
    const auto stride = static_cast<std::size_t>(std::max(download.ChannelCount(), 0));
    const std::uint64_t rows = stride ? download.m_values.size() / stride : 0;
    const auto segments = static_cast<std::uint32_t>(download.m_segments.size());
    std::vector<Piece> pieces;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    std::uint64_t total = 0;
    std::uint64_t kept = 0;
    for (std::uint32_t s = 0; s < segments; ++s) {
        const std::uint64_t first = download.SegmentFirst(s);
        // A record whose samples do not fill its segments keeps what it has.
        const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            download.m_segments[s].sampleCount, first < rows ? rows - first : 0));
        if (count == 0)
            continue;
        total += count;
        const std::int64_t utc = SegmentStartUtc(download, s);
        const std::uint32_t interval = download.m_segments[s].interval;
        SampleClock clock(download, s);
        for (const auto& [from, end] : KeptRuns(utc, interval, count, m_covered)) {
            Piece piece;
            piece.utc = SpanEnd(utc, interval, from + 1);
            piece.interval = interval;
            piece.count = end - from;
            piece.download = m_downloads;
            piece.start = clock.At(from);
            const auto begin =
                download.m_values.begin() + static_cast<std::ptrdiff_t>((first + from) * stride);
            piece.values.assign(begin, begin + static_cast<std::ptrdiff_t>(piece.count * stride));
            kept += piece.count;
            pieces.push_back(std::move(piece));
        }
        spans.emplace_back(utc, SpanEnd(utc, interval, count));
    }
    if (m_samples + kept > std::numeric_limits<std::uint32_t>::max())
        return Added::TooManySamples;
    if (!m_hasNewest) {
        // The settings without the samples: those come from the pieces.
        m_newest = download;
        m_newest.ReleaseArrays();
        m_hasNewest = true;
    }
    m_samples += kept;
    ++m_downloads;
    for (Piece& piece : pieces)
        m_pieces.push_back(std::move(piece));
    // After all its segments: one download's segments never cut one another.
    m_covered.insert(m_covered.end(), spans.begin(), spans.end());
    if (kept == total)
        return Added::Whole;
    return kept == 0 ? Added::Covered : Added::Partly;
}

CDataloggerDoc HistoryMerger::Take() {
    CDataloggerDoc doc = std::move(m_newest);
    std::stable_sort(m_pieces.begin(), m_pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.utc < b.utc; });
    // Join a piece to the one before when it continues it and the two come from different
    // downloads; the segments of one download stay as the logger recorded them.
    std::vector<Piece> joined;
    for (Piece& piece : m_pieces) {
        if (!joined.empty()) {
            Piece& last = joined.back();
            if (last.download != piece.download && last.interval == piece.interval &&
                piece.interval != 0 &&
                piece.utc == SpanEnd(last.utc, last.interval, last.count + 1)) {
                last.values.insert(last.values.end(), piece.values.begin(), piece.values.end());
                last.count += piece.count;
                // Its end is now that download's: its next segment is not joined to it.
                last.download = piece.download;
                continue;
            }
        }
        joined.push_back(std::move(piece));
    }
    m_pieces = std::move(joined);
    LoggerHeader& h = doc.m_header;
    h.setSampleCount(static_cast<std::uint32_t>(m_samples));
    h.setSegmentCount(static_cast<std::uint32_t>(m_pieces.size()));
    doc.AllocateArrays();
    auto out = doc.m_values.begin();
    for (std::size_t s = 0; s < m_pieces.size(); ++s) {
        const Piece& piece = m_pieces[s];
        out = std::copy(piece.values.begin(), piece.values.end(), out);
        Segment& segment = doc.m_segments[s];
        segment.sampleCount = piece.count;
        segment.interval = piece.interval;
        segment.start = SegmentStart::From(piece.start);
    }
    doc.HeaderFromFirstSegment();
    ComputeAllStatistics(doc);
    doc.m_openedFromFile = false;
    doc.m_saved = false;
    *this = HistoryMerger();
    return doc;
}

} // namespace qdl
