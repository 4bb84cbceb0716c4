// Whether a window can be opened at all, asked before QApplication exists: without a
// display Qt's default platform aborts the program with a core dump.
#pragma once

#include <optional>
#include <string>

namespace qdl {

// The text to print and exit 1 with when no window can be opened: no display is set and
// no platform is chosen explicitly (-platform NAME or QT_QPA_PLATFORM, e.g. offscreen
// for tests), which are left to Qt.
std::optional<std::string> NoDisplayReason(int argc, char* argv[]);

} // namespace qdl
