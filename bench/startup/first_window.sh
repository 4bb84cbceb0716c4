#!/usr/bin/env bash
# Time from the spawn to the first map of a top-level window under X: 'Datalogger --demo'
# against the smallest Qt Widgets program with a main window (bench_hello_mainwindow),
# runs interleaved, and the ratio of the medians. Goal: at most 1.5.
#
# The map is seen by xev watching the root window's children, so nothing in the programs
# changes for the measurement. Without DISPLAY the script runs itself under xvfb-run.
#
# Usage: [REPEATS=n] first_window.sh [path/to/Datalogger] [path/to/bench_hello_mainwindow]
#        (extra arguments for Datalogger in DATALOGGER_ARGS, default --demo)
set -euo pipefail

build=$(dirname "$0")/../../build
app=${1:-$build/app/Datalogger}
hello=${2:-$build/bench/startup/bench_hello_mainwindow}
for program in "$app" "$hello"; do
    if [[ ! -x $program ]]; then
        echo "first_window.sh: no program at '$program'" >&2
        exit 2
    fi
done
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x860x24" "$0" "$app" "$hello"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Settings, recent files and the demo's state of the measured runs stay in the folder.
XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_CACHE_HOME=$work QT_QPA_PLATFORM=xcb \
    python3 - "$app" "$hello" "${REPEATS:-9}" "${DATALOGGER_ARGS---demo}" <<'PY'
import os, selectors, signal, statistics, subprocess, sys, time

app, hello, repeats, app_args = sys.argv[1], sys.argv[2], max(1, int(sys.argv[3])), sys.argv[4]
xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
sel = selectors.DefaultSelector()
sel.register(xev.stdout, selectors.EVENT_READ)
pending = b""

def lines(timeout):
    """xev's lines until timeout seconds pass without one."""
    global pending
    while sel.select(timeout):
        chunk = os.read(xev.stdout.fileno(), 65536)
        if not chunk:
            sys.exit("xev ended")
        pending += chunk
        *done, pending = pending.split(b"\n")
        yield from done

list(lines(0.5))  # xev's own start-up output

def first_map(argv):
    started = time.monotonic()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = None
    deadline = started + 20
    in_map = False  # xev writes an event over two lines; the second says "override"
    while mapped is None and time.monotonic() < deadline:
        for line in lines(0.05):
            if in_map and b"override NO" in line:
                mapped = time.monotonic()
                break
            in_map = line.startswith(b"MapNotify")
        if p.poll() is not None and mapped is None:
            break
    p.send_signal(signal.SIGTERM)
    p.wait()
    list(lines(0.2))  # the rest of this run's events
    if mapped is None:
        sys.exit(f"{argv[0]}: no window mapped")
    return mapped - started

argv_app = [app] + app_args.split()
first_map([hello]); first_map(argv_app)  # warm the page cache
app_runs, hello_runs = [], []
for _ in range(repeats):
    hello_runs.append(first_map([hello]))
    app_runs.append(first_map(argv_app))
xev.terminate()
h, a = statistics.median(hello_runs), statistics.median(app_runs)
print(f"hello main window  median {h * 1000:7.1f} ms  runs "
      + " ".join(f"{t * 1000:.0f}" for t in hello_runs))
print(f"Datalogger {app_args:<7} median {a * 1000:7.1f} ms  runs "
      + " ".join(f"{t * 1000:.0f}" for t in app_runs))
print(f"ratio {a / h:.2f} over {repeats} interleaved runs (goal: at most 1.5)")
PY
