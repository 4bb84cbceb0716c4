// The local time of each sample of one segment, at the speed an export needs: the same
// answers as SampleDateTime, but the segment start is resolved once and the offset from UTC
// is looked up once per hour of samples instead of once per sample.
#pragma once

#include "dataloggerdoc.h"
#include "localtime.h"

#include <cstddef>
#include <cstdint>

namespace qdl {

class SampleClock {
public:
    SampleClock(const CDataloggerDoc& doc, std::uint32_t segment);

    // Local time of the segment's sample n (0-based within the segment). utcOffset, when
    // given, receives that time's offset from UTC in seconds (0 when it is unknown).
    DateTime At(std::uint64_t n, long* utcOffset = nullptr);

private:
    bool Lookup(std::int64_t t, long& offset) const;
    static DateTime Civil(std::int64_t t, long offset);

    DateTime m_start;
    std::int64_t m_t0 = 0;
    std::int64_t m_interval = 0;
    bool m_valid = false;
    // The hour [m_hourStart, m_hourStart + 3600) whose UTC offset is m_offset throughout.
    std::int64_t m_hourStart = 1;
    long m_offset = 0;
};

// " %y-%m-%d %H:%M:%S" and its two siblings, as FormatDateTime writes them with the leading
// blank, into out (at least 32 chars). Returns the length (0 for an unknown format).
std::size_t WriteTimeText(const DateTime& t, int dateFormat, char* out);
// 2015-03-01T11:40:00 into out (at least 48 chars). Returns the length.
std::size_t WriteIsoTime(const DateTime& t, char* out);
// 2015-03-01T11:40:00+01:00: with the offset from UTC, so the hour repeated when daylight
// saving ends stays distinct. out holds at least 48 chars. Returns the length.
std::size_t WriteIsoTime(const DateTime& t, long utcOffset, char* out);

} // namespace qdl
