/*
 * SampleRows walks the segments in order, keeping the next row's segment, its place in it and its
 * global index. A SampleClock for the current segment is built when that segment's first row is
 * read and dropped when the segment is done. UtcSpan builds clocks only for the first and last
 * segments that have samples.
 */
#include "samplerows.h"

#include <cmath>
#include <limits>

namespace qdl::archive {

SampleRows::SampleRows(const CDataloggerDoc& doc)
    : m_doc(doc), m_channels(std::min(doc.ChannelCount(), kRecordChannels)) {
    m_texts.reserve(static_cast<std::size_t>(m_channels));
    for (int c = 0; c < m_channels; ++c)
        m_texts.emplace_back(doc, c);
}

bool SampleRows::Next(SampleRow& r) {
    const auto segments = static_cast<std::uint32_t>(m_doc.m_segments.size());
    // Skips segments that are done or empty: with counts 3, 0, 2, the row after segment 0's third
    // goes on at segment 2, place 0.
    while (m_segment < segments && m_n >= m_doc.m_segments[m_segment].sampleCount) {
        ++m_segment;
        m_n = 0;
        m_clock.reset();
    }
    if (m_segment >= segments)
        return false;
    if (!m_clock) {
        m_clock.emplace(m_doc, m_segment);
        // The global index is set from the segment's first sample only here, once per segment.
        m_g = m_doc.SegmentFirst(m_segment);
    }
    long offset = 0;
    const DateTime local = m_clock->At(m_n, &offset);
    r.utc = UtcSeconds(local, offset);
    r.index = m_g;
    r.segment = m_segment + 1;
    r.number = std::uint64_t{m_n} + 1;
    for (int c = 0; c < m_channels; ++c) {
        const ValueText& text = m_texts[static_cast<std::size_t>(c)];
        const float raw = m_doc.Value(m_g, c);
        const Reading reading = text.Read(raw);
        r.state[c] = reading.state;
        if (!reading.IsValid()) {
            r.value[c].reset();
        } else {
            // Stored as the single-precision value the exports show.
            const double v = reading.shown;
            // A magnitude past float's range has no float to round to and stays as it is.
            r.value[c] = std::fabs(v) <= std::numeric_limits<float>::max()
                             ? static_cast<double>(static_cast<float>(v))
                             : v;
        }
    }
    ++m_n;
    ++m_g;
    return true;
}

std::optional<std::pair<std::int64_t, std::int64_t>> UtcSpan(const CDataloggerDoc& doc) {
    const std::vector<Segment>& segments = doc.m_segments;
    auto at = [&doc](std::size_t segment, std::uint32_t n) {
        SampleClock clock(doc, static_cast<std::uint32_t>(segment));
        long offset = 0;
        const DateTime local = clock.At(n, &offset);
        return UtcSeconds(local, offset);
    };
    std::size_t first = 0;
    while (first < segments.size() && segments[first].sampleCount == 0)
        ++first;
    if (first == segments.size())
        return std::nullopt;
    std::size_t last = segments.size() - 1;
    // Cannot run below zero, since segment first has samples.
    while (segments[last].sampleCount == 0)
        --last;
    return std::pair(at(first, 0), at(last, segments[last].sampleCount - 1));
}

} // namespace qdl::archive
