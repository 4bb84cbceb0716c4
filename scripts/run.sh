#!/usr/bin/env bash
# Builds the suite if needed and runs datalogger-cli with the given arguments
# (default: a download from a demo logger into the current folder).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/deps.sh"
install_deps
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target datalogger-cli loggersim
if [ $# -eq 0 ]; then
    set -- --demo download
fi
exec "$here/build/cli/datalogger-cli" "$@"
