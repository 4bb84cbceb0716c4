/*
 * Converts values into what spreadsheet cells store: date numbers by calendar arithmetic, doubles
 * rounded to a float's shortest text, and UTF-8 cut to the cell limit.
 */
#include "sheetcells.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace qdl {

namespace {

// The longest text a cell holds, in the library's count: bytes of UTF-8.
constexpr qsizetype kCellTextMax = 32767;

} // namespace

std::optional<double> SheetDateNumber(const DateTime& t) {
    using namespace std::chrono;
    if (t.year < 1900 || t.year > 9999 || (t.year == 1900 && t.month < 3))
        return std::nullopt;
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}};
    // ok() rejects impossible days such as 31 February that passed the range test.
    if (!date.ok())
        return std::nullopt;
    constexpr sys_days kEpoch = sys_days{1899y / December / 30d};
    // Example: 1900-03-01 lies 61 days after 1899-12-30, so its noon is 61.5.
    const auto days = (sys_days{date} - kEpoch).count();
    const int seconds = t.hour * 3600 + t.minute * 60 + t.second;
    return static_cast<double>(days) + seconds / 86400.0;
}

double SheetNumber(double v) {
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return v;
    char text[64];
    // to_chars without a format writes the shortest text that reads back as the same float;
    // parsing that text as a double gives 23.4 rather than the float's exact value.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<float>(v));
    if (ec != std::errc())
        return v;
    double shortest = v;
    // If parsing fails, shortest keeps v.
    std::from_chars(text, end, shortest);
    return shortest;
}

QByteArray SheetText(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= kCellTextMax)
        return utf8;
    // Cut before a continuation byte never: back to the start of a character.
    qsizetype end = kCellTextMax;
    // utf8[end] is the first byte dropped; while it is a continuation byte, the cut moves back to
    // the lead byte, so no partial character remains.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    utf8.truncate(end);
    return utf8;
}

} // namespace qdl
