/*
 * Turns a segment's sample index into local calendar time without one C-library call per sample.
 * The constructor resolves the segment start to an instant once. At adds n times the interval and
 * reuses the UTC offset cached for the current hour, asking localtime_r only when an instant
 * leaves that hour. Civil does the calendar arithmetic itself, first taking out 400-year cycles so
 * that years past std::chrono's range still work. WriteTimeText and WriteIsoTime then format the
 * result into caller buffers.
 */
#include "sampleclock.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace qdl {

namespace {

constexpr std::int64_t kHour = 3600;
// Far beyond any calendar the C library converts; keeps the arithmetic below overflow-free.
constexpr std::int64_t kLimit = std::int64_t{1} << 52;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward negative infinity: FloorDiv(-1, 3600) is -1, where -1 / 3600 gives 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 1970-01-01 to a proleptic Gregorian date. The calendar repeats every 400
// years (146097 days), so whole cycles are taken out first: std::chrono's year holds only
// ±32767, and sample times may lie far beyond that.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    constexpr std::int64_t kCycleDays = 146097;
    // For z = -1, cycles is -1, so chrono sees day 146096, which is 2369-12-31. Taking 400 years
    // away then gives 1969-12-31.
    const std::int64_t cycles = FloorDiv(z, kCycleDays);
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{z - cycles * kCycleDays}}};
    year = static_cast<int>(int{date.year()} + cycles * 400);
    month = static_cast<int>(unsigned{date.month()});
    day = static_cast<int>(unsigned{date.day()});
}

// v must lie between 0 and 99; WriteTimeText checks its fields before calling this.
char* Two(char* p, int v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

} // namespace

SampleClock::SampleClock(const CDataloggerDoc& doc, std::uint32_t segment) {
    // An out-of-range segment leaves m_valid false, so At returns the default m_start for every n.
    if (segment >= doc.m_segments.size())
        return;
    m_start = doc.m_segments[segment].start.ToDateTime();
    m_interval = doc.m_segments[segment].interval;
    // The same start instant AddSecondsLocal finds.
    const auto t0 = ToTimeT(m_start);
    m_valid = t0.has_value();
    m_t0 = t0 ? static_cast<std::int64_t>(*t0) : 0;
}

bool SampleClock::Lookup(std::int64_t t, long& offset) const {
    const auto tt = static_cast<std::time_t>(t);
    std::tm out{};
    if (!localtime_r(&tt, &out))
        return false;
    offset = out.tm_gmtoff;
    return true;
}

DateTime SampleClock::At(std::uint64_t n, long* utcOffset) {
    long ignored = 0;
    long& offsetOut = utcOffset ? *utcOffset : ignored;
    offsetOut = 0;
    // Both bounds keep n times m_interval at or below 2^52, so adding m_t0 cannot overflow int64.
    if (!m_valid || n > static_cast<std::uint64_t>(kLimit) ||
        (m_interval != 0 && static_cast<std::int64_t>(n) > kLimit / m_interval))
        return m_start; // what the slow path gives when the C library cannot convert
    const std::int64_t t = m_t0 + static_cast<std::int64_t>(n) * m_interval;
    if (t < m_hourStart || t >= m_hourStart + kHour) {
        const std::int64_t hour = FloorDiv(t, kHour) * kHour;
        long first = 0;
        long last = 0;
        // Only the first and last second of the hour are checked; if their offsets match, the
        // whole hour shares that offset.
        if (!Lookup(hour, first) || !Lookup(hour + kHour - 1, last))
            return m_start;
        if (first == last) {
            // No change of offset within the hour (zones never change twice in one hour).
            m_hourStart = hour;
            m_offset = first;
        } else {
            m_hourStart = 1; // the hour of a change: convert this one directly
            m_offset = 0;
            if (!Lookup(t, first))
                return m_start;
            offsetOut = first;
            // A sample in the hour of a change gets its own lookup, so the hour repeated when
            // daylight saving ends keeps its two offsets apart.
            return Civil(t, first);
        }
    }
    offsetOut = m_offset;
    return Civil(t, m_offset);
}

DateTime SampleClock::Civil(std::int64_t t, long offset) {
    // The offset moves the instant to local wall-clock seconds. For example, local 90061 gives day
    // 1 and 3661 seconds, which is 1970-01-02 01:01:01.
    const std::int64_t local = t + offset;
    const std::int64_t days = FloorDiv(local, 86400);
    const std::int64_t secs = local - days * 86400;
    DateTime out;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(secs / 3600);
    out.minute = static_cast<int>(secs % 3600 / 60);
    out.second = static_cast<int>(secs % 60);
    return out;
}

std::size_t WriteTimeText(const DateTime& t, int dateFormat, char* out) {
    const int yy = ((t.year % 100) + 100) % 100;
    const int fields[] = {t.month, t.day, t.hour, t.minute, t.second};
    for (int f : fields) {
        // A negative field or one above 99 would not fit the two digits that Two writes.
        if (f < 0 || f > 99) {
            // Only an unconvertible start gets here; take the general formatter.
            const QByteArray text = FormatDateTime(t, dateFormat).toLatin1();
            // The text is capped at 31 chars so it fits the 32-char buffer the caller provides.
            std::memcpy(out, text.constData(), std::min<std::size_t>(text.size(), 31));
            return std::min<std::size_t>(text.size(), 31);
        }
    }
    int a = 0, b = 0, c = 0;
    char sep = '/';
    switch (dateFormat) {
    case 0:
        // Format 0 is year-month-day with dashes; format 1 is day/month/year and format 2 is
        // month/day/year, both with slashes.
        a = yy, b = t.month, c = t.day, sep = '-';
        break;
    case 1:
        a = t.day, b = t.month, c = yy;
        break;
    case 2:
        a = t.month, b = t.day, c = yy;
        break;
    default:
        return 0;
    }
    char* p = out;
    *p++ = ' ';
    p = Two(p, a);
    *p++ = sep;
    p = Two(p, b);
    *p++ = sep;
    p = Two(p, c);
    *p++ = ' ';
    p = Two(p, t.hour);
    *p++ = ':';
    p = Two(p, t.minute);
    *p++ = ':';
    p = Two(p, t.second);
    // The result is always 18 chars: a blank, 8 for the date, a blank and 8 for the time.
    return static_cast<std::size_t>(p - out);
}

std::size_t WriteIsoTime(const DateTime& t, char* out) {
    const int n = std::snprintf(out, 48, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                                t.hour, t.minute, t.second);
    // snprintf returns the length it would have written, so a year wider than four digits is
    // clamped to the 47 chars actually stored.
    return n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), 47) : 0;
}

} // namespace qdl

namespace qdl {

std::size_t WriteIsoTime(const DateTime& t, long utcOffset, char* out) {
    const std::size_t n = WriteIsoTime(t, out);
    // An offset of +3600 gives "+01:00" and -16200 gives "-04:30". Hours are taken modulo 100 so
    // they stay two digits.
    const long minutes = (utcOffset < 0 ? -utcOffset : utcOffset) / 60;
    const int written = std::snprintf(out + n, 48 - n, "%c%02ld:%02ld", utcOffset < 0 ? '-' : '+',
                                      minutes / 60 % 100, minutes % 60);
    // If the suffix could not be written, the length of the bare time is returned.
    return written > 0 ? std::min<std::size_t>(n + static_cast<std::size_t>(written), 47) : n;
}

} // namespace qdl
