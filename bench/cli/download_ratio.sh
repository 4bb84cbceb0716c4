#!/usr/bin/env bash
# Downloads every demo logger through datalogger-cli with the loggers answering at their
# line speeds, and prints per model the wall time over the protocol's floor: every
# request and answer byte at 10 bits a byte at the model's line speed, plus the 10 ms
# pause before every block request and after the last block. Goal: at most 1.05.
#
# The wall time runs from the program's "Downloading" line to its first line on stdout
# (the data file saved): the download, the dataset build and the save, without the
# program's start and the demo's set-up. Each model is downloaded REPEATS times (default
# 3); the ratio is the median's, "best" the fastest run's.
#
# On a pseudo-terminal only the logger's answers are paced: requests arrive at once, so
# a model whose requests are a large share of its line time (W2, W4 at 9600 bit/s) can
# come in under 1.
#
# MODELS (model codes separated by commas, e.g. MODELS=590B,PHOTOPROBE) limits the run to
# those models. The files are written into a new folder under TMPDIR (default /tmp): the
# save's syncs are part of the time, so TMPDIR=/dev/shm shows the download without the disk.
# On a busy machine run it as 'chrt -f 50 download_ratio.sh' (as root): the emulated loggers
# and the program then answer on time, as a real line does.
#
# Usage: [REPEATS=n] [MODELS=a,b] download_ratio.sh [path/to/datalogger-cli]
set -euo pipefail

cli=${1:-${DATALOGGER_CLI:-$(dirname "$0")/../../build/cli/datalogger-cli}}
if [[ ! -x $cli ]]; then
    echo "download_ratio.sh: no datalogger-cli at '$cli'" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DATALOGGER_INI_PATH=$work/remembered.ini DATALOGGER_DEMO_PACING=1 \
    python3 - "$cli" "$work" "${REPEATS:-3}" "${MODELS:-}" <<'PY'
import re, selectors, statistics, subprocess, sys, time

cli, work, repeats = sys.argv[1], sys.argv[2], max(1, int(sys.argv[3]))
chosen = {m for m in sys.argv[4].split(",") if m}

# instrument: line speed (bit/s), request frame length, header answer length, block size
models = [
    ("K63_00001",        115200, 15, 20, 1024),
    ("W2_00002",           9600, 15,  7,  256),
    ("W4_00003",           9600, 15,  7,  256),
    ("PHOTOPROBE_00004", 115200, 15, 16, 1024),
    ("590QX_00005",      115200, 20, 25, 2048),
    ("V7260_00006",      115200, 20, 25, 2048),
    ("590B_00007",       115200, 18, 21, 1024),
]
STATUS_ANSWER = 4

def run(name):
    """Returns (image bytes, download wall s, process wall s) of one download."""
    started = time.monotonic()
    p = subprocess.Popen([cli, "--demo", "download", "--progress", "--instrument", name,
                          "-o", f"{work}/{name}"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    sel = selectors.DefaultSelector()
    sel.register(p.stdout, selectors.EVENT_READ, "out")
    sel.register(p.stderr, selectors.EVENT_READ, "err")
    t0 = t1 = None
    image = None
    err = b""
    open_streams = 2
    while open_streams:
        for key, _ in sel.select():
            line = key.fileobj.readline()
            now = time.monotonic()
            if not line:
                sel.unregister(key.fileobj)
                open_streams -= 1
                continue
            if key.data == "err":
                err += line
                if line.startswith(b"Downloading") and t0 is None:
                    t0 = now
                m = re.match(rb"progress\s+100% (\d+)/(\d+) bytes", line)
                if m:
                    image = int(m.group(2))
            elif t1 is None:
                t1 = now
    rc = p.wait()
    total = time.monotonic() - started
    if rc != 0 or t0 is None or t1 is None or image is None:
        sys.stderr.write(f"{name}: download failed (exit {rc})\n{err.decode(errors='replace')}")
        return None
    return image, t1 - t0, total

print(f"{'model':<11} {'image':>6} {'blocks':>6} {'floor_s':>8} {'wall_s':>7} "
      f"{'ratio':>6} {'best':>6} {'process_s':>9}")
ratios = []
failed = False
for name, speed, frame, header, block in models:
    if chosen and name.split("_")[0] not in chosen:
        continue
    runs = [run(name) for _ in range(repeats)]
    if any(r is None for r in runs):
        failed = True
        continue
    image = runs[0][0]
    blocks = -(-image // block)
    line_bytes = STATUS_ANSWER + header + image + (1 + blocks) * frame
    floor = line_bytes * 10 / speed + 0.010 * (blocks + 1)
    wall = statistics.median(r[1] for r in runs)
    best = min(r[1] for r in runs)
    total = statistics.median(r[2] for r in runs)
    ratios.append(wall / floor)
    print(f"{name.split('_')[0]:<11} {image:>6} {blocks:>6} {floor:>8.3f} {wall:>7.3f} "
          f"{wall / floor:>6.3f} {best / floor:>6.3f} {total:>9.3f}", flush=True)
if ratios:
    print(f"mean ratio {sum(ratios) / len(ratios):.3f} over {len(ratios)} models, "
          f"{repeats} runs each (goal: at most 1.03)")
sys.exit(1 if failed else 0)
PY
