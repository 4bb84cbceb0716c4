// The screen size the list and summary layouts scale with.
#pragma once

#include <QSize>

namespace qdl {

// Used when there is no real screen (the offscreen platform of tests and the command line),
// so headless output does not depend on the machine.
inline constexpr QSize kHeadlessScreen{1920, 1080};

// The primary screen's size in pixels, or kHeadlessScreen without a real screen.
QSize ScreenSize();

} // namespace qdl
