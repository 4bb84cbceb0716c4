/*
 * Converts between DateTime fields and time_t through the C library's local-time routines, and
 * formats a DateTime as text. ToTimeT sets tm_isdst to -1 so mktime decides daylight saving.
 * AddSecondsLocal builds on ToTimeT and returns the start unchanged whenever a step fails.
 */
#include "localtime.h"

#include <ctime>

namespace qdl {

DateTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 come back as March
    // 2024.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<std::time_t> ToTimeT(const DateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1; // the system decides whether daylight saving applies
    // mktime normalises out-of-range fields, so minute 75 becomes the next hour and 15 minutes.
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return t;
}

DateTime AddSecondsLocal(const DateTime& start, std::int64_t seconds) {
    const auto start_t = ToTimeT(start);
    if (!start_t)
        return start;
    std::time_t t = *start_t;
    // A crafted interval times index can pass the calendar's range; keep the start then.
    if (__builtin_add_overflow(t, static_cast<std::time_t>(seconds), &t))
        return start;
    std::tm out{};
    if (!localtime_r(&t, &out))
        return start;
    return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec};
}

QString FormatDateTime(const DateTime& t, int dateFormat, bool leadingBlank) {
    // Keeps two digits even for negative years: year -5 gives -5 % 100 = -5, then +100 and % 100
    // give 95.
    const int yy = ((t.year % 100) + 100) % 100;
    QString text;
    switch (dateFormat) {
    case 0:
        text = QString::asprintf("%02d-%02d-%02d %02d:%02d:%02d", yy, t.month, t.day, t.hour,
                                 t.minute, t.second);
        break;
    case 1:
        text = QString::asprintf("%02d/%02d/%02d %02d:%02d:%02d", t.day, t.month, yy, t.hour,
                                 t.minute, t.second);
        break;
    case 2:
        text = QString::asprintf("%02d/%02d/%02d %02d:%02d:%02d", t.month, t.day, yy, t.hour,
                                 t.minute, t.second);
        break;
    default:
        return {};
    }
    // An unknown format has already returned empty text, so an empty result never gets a blank.
    return leadingBlank ? u' ' + text : text;
}

} // namespace qdl
