// The clock the settings tests set loggers to.
#pragma once

#include "clocktime.h"

namespace qdl::testing {

inline const ClockTime kClock{2015, 6, 30, 14, 5, 9};

} // namespace qdl::testing
