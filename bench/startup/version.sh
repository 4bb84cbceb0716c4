#!/usr/bin/env bash
# 'datalogger-cli --version' against the smallest Qt Core program that prints a line
# (bench_hello_core): runs interleaved, the ratio of the median wall times.
#
# Usage: [REPEATS=n] version.sh [path/to/datalogger-cli] [path/to/bench_hello_core]
set -euo pipefail

build=$(dirname "$0")/../../build
cli=${1:-$build/cli/datalogger-cli}
hello=${2:-$build/bench/startup/bench_hello_core}
for program in "$cli" "$hello"; do
    if [[ ! -x $program ]]; then
        echo "version.sh: no program at '$program'" >&2
        exit 2
    fi
done
python3 - "$cli" "$hello" "${REPEATS:-21}" <<'PY'
import statistics, subprocess, sys, time

cli, hello, repeats = sys.argv[1], sys.argv[2], max(1, int(sys.argv[3]))

def run(argv):
    started = time.monotonic()
    subprocess.run(argv, stdout=subprocess.DEVNULL, check=True)
    return time.monotonic() - started

run([hello]); run([cli, "--version"])
h, c = [], []
for _ in range(repeats):
    h.append(run([hello]))
    c.append(run([cli, "--version"]))
hm, cm = statistics.median(h), statistics.median(c)
print(f"hello core               median {hm * 1000:6.1f} ms")
print(f"datalogger-cli --version median {cm * 1000:6.1f} ms")
print(f"ratio {cm / hm:.2f} over {repeats} interleaved runs")
PY
