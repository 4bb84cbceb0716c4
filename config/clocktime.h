// The PC's local clock as the settings dialogs read it: one value per calendar field.
#pragma once

#include "localtime.h"

namespace qdl {

using ClockTime = DateTime;

// The local time now (the system's time zone and daylight saving rules).
inline ClockTime CurrentClockTime() {
    return CurrentLocalTime();
}

} // namespace qdl
