#!/usr/bin/env bash
# Builds the suite if needed. Without arguments: on a desktop (DISPLAY or WAYLAND_DISPLAY
# set) starts the Datalogger window with the demo loggers; otherwise downloads a demo
# logger into the current folder with datalogger-cli. With arguments: runs datalogger-cli
# with them. The build's lines go to standard error, so the program's output can be piped.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
source "$here/scripts/deps.sh"
config_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
# When the package list and the configure arguments are those of the last successful
# configure, skip the package query and cmake: ninja alone notices changed sources (and
# reruns cmake itself when a CMakeLists.txt changed), so a call with nothing to build
# starts the program at once.
stamp="$build/.run-stamp"
want=$(printf '%s\n' "${QDL_PACKAGES[@]}" "${config_args[@]}")
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
    install_deps
    cmake -S "$here" -B "$build" "${config_args[@]}" >/dev/null
    printf '%s\n' "$want" >"$stamp"
fi
build_targets() {
    cmake --build "$build" -j "$(nproc)" --target "$@" >&2
}
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    build_targets Datalogger
    exec "$build/app/Datalogger" --demo
fi
build_targets datalogger-cli loggersim
if [ $# -eq 0 ]; then
    echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running the command-line demo" \
         "download instead of the Datalogger window." >&2
    set -- --demo download
fi
exec "$build/cli/datalogger-cli" "$@"
