#!/usr/bin/env bash
# Makes the README's screenshots again: runs the real Datalogger under Xvfb with its demo
# loggers, once with the empty main window and once with a demo recording open, and saves
# each screen as a PNG in docs/. Needs a built tree (./scripts/test.sh or ./scripts/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
QDL_PACKAGES+=(xvfb xauth imagemagick fonts-liberation2)
install_deps

build=${BUILD_DIR:-build}
app=$build/app/Datalogger
cli=$build/cli/datalogger-cli
if [ ! -x "$app" ] || [ ! -x "$cli" ]; then
    echo "build first: $app and $cli are missing" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DATALOGGER_INI_PATH=$work/QUORVANELOGGER.ini XDG_CONFIG_HOME=$work/config TZ=${TZ:-Europe/Berlin}
mkdir -p docs
"$cli" --demo download --instrument W4_00003 -o "$work/W4-demo" >/dev/null

# One screen: start the program with its arguments, wait for it to settle, save the screen.
shot() {
    local out=$1
    shift
    # shellcheck disable=SC2016 # the inner script expands its own arguments
    xvfb-run -a -s "-screen 0 1280x860x24" bash -c '
        out=$1; shift
        "$@" & pid=$!
        sleep 4
        import -window root "$out"
        kill $pid; wait $pid 2>/dev/null || true' shot "$out" "$@"
    echo "wrote $out"
}
shot docs/datalogger-main.png "$app" --demo
shot docs/datalogger-graph.png "$app" --demo "$work/W4-demo.AsmData"
