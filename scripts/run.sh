#!/usr/bin/env bash
# Builds the suite if needed. Without arguments: on a desktop (DISPLAY or WAYLAND_DISPLAY
# set) starts the Datalogger window with the demo loggers; otherwise downloads a demo
# logger into the current folder with datalogger-cli. With arguments: runs datalogger-cli
# with them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/deps.sh"
install_deps
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    cmake --build "$here/build" -j "$(nproc)" --target Datalogger
    exec "$here/build/app/Datalogger" --demo
fi
cmake --build "$here/build" -j "$(nproc)" --target datalogger-cli loggersim
if [ $# -eq 0 ]; then
    echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running the command-line demo" \
         "download instead of the Datalogger window." >&2
    set -- --demo download
fi
exec "$here/build/cli/datalogger-cli" "$@"
