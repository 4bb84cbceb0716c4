// The PC's local clock as the settings dialogs read it: one value per calendar field.
#pragma once

namespace qdl {

struct ClockTime {
    int year = 2000; // full year
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const ClockTime&) const = default;
};

// The local time now (the system's time zone and daylight saving rules).
ClockTime CurrentClockTime();

} // namespace qdl
