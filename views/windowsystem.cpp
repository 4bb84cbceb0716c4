#include "windowsystem.h"

#include <cstdlib>
#include <string_view>

namespace qdl {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

std::optional<std::string> NoDisplayReason(int argc, char* argv[]) {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"))
        return std::nullopt;
    // Qt takes its own options with one dash or two, the value as the next argument.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
            arg.starts_with("--platform="))
            return std::nullopt;
    }
    return std::string("cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)");
}

} // namespace qdl
