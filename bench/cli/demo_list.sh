#!/usr/bin/env bash
# Runs 'datalogger-cli --demo list' and prints, per run, the time from the program's start
# to its list on stdout and to its exit, and the ratio of the two: what the demo loggers'
# shutdown (their threads, their folder) adds after the answer. Goal: at most 1.5.
#
# Each run is timed from the spawn; REPEATS runs (default 9), the medians are reported
# and the ratio of the medians.
#
# Usage: [REPEATS=n] demo_list.sh [path/to/datalogger-cli]
set -euo pipefail

cli=${1:-${DATALOGGER_CLI:-$(dirname "$0")/../../build/cli/datalogger-cli}}
if [[ ! -x $cli ]]; then
    echo "demo_list.sh: no datalogger-cli at '$cli'" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DATALOGGER_INI_PATH=$work/remembered.ini python3 - "$cli" "${REPEATS:-9}" <<'PY'
import statistics, subprocess, sys, time

cli, repeats = sys.argv[1], max(1, int(sys.argv[2]))

def run():
    started = time.monotonic()
    p = subprocess.Popen([cli, "--demo", "list"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
    first = p.stdout.readline()
    printed = time.monotonic()
    p.stdout.read()
    rc = p.wait()
    ended = time.monotonic()
    if rc != 0 or not first:
        sys.exit(f"datalogger-cli --demo list failed (exit {rc})")
    return printed - started, ended - started

run()  # warms the page cache
runs = [run() for _ in range(repeats)]
printed = statistics.median(r[0] for r in runs)
ended = statistics.median(r[1] for r in runs)
print(f"{'printed_ms':>10} {'exited_ms':>10} {'shutdown_ms':>11} {'ratio':>6}")
for p, e in runs:
    print(f"{p * 1000:>10.1f} {e * 1000:>10.1f} {(e - p) * 1000:>11.1f} {e / p:>6.2f}")
print(f"median: printed {printed * 1000:.1f} ms, exited {ended * 1000:.1f} ms, "
      f"ratio {ended / printed:.2f} over {repeats} runs (goal: at most 1.5)")
PY
