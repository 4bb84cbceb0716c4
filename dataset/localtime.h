// Local calendar time with the system's daylight saving rules (TZ decides).
#pragma once

#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>

namespace qdl {

struct DateTime {
    int year = 2000; // full year
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const DateTime&) const = default;
};

// The local time now.
DateTime CurrentLocalTime();

// The instant of a local calendar time (daylight saving decided by the system);
// nullopt when the C library cannot convert it.
std::optional<std::time_t> ToTimeT(const DateTime& local);

// start, taken as local time, plus a number of seconds, in local time again.
DateTime AddSecondsLocal(const DateTime& start, std::int64_t seconds);

// The three time patterns chosen by the date format index: " %y-%m-%d %H:%M:%S",
// " %d/%m/%y %H:%M:%S", " %m/%d/%y %H:%M:%S". An index above 2 gives an empty text.
// leadingBlank false drops the blank (the tabbed window's variant keeps it only for 0).
QString FormatDateTime(const DateTime& t, int dateFormat, bool leadingBlank = true);

} // namespace qdl
