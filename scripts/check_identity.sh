#!/usr/bin/env bash
# Compares what two builds write for the seven demo models, byte for byte: the downloads
# (data file, text export, CSV, workbook), show and its JSON, every export format, the
# list and summary PDFs, the pictures, the report, and the archive's list and history.
# Used when code moves without meaning to change any output:
#
#     scripts/check_identity.sh OLD_BUILD NEW_BUILD [WORK_DIR]
#
# Each build downloads the demo loggers itself (so the download path is compared too);
# every other command of both builds reads the old build's data files, so a difference
# is the writer's. What carries the time of the run is set aside: a workbook's creation
# time, and a PDF is compared by its text and its pages drawn at 60 dpi; the report is
# made at a frozen clock (faketime).
# Exit 0 when everything is identical; otherwise the differing files are listed.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 OLD_BUILD NEW_BUILD [WORK_DIR]" >&2
    exit 2
fi
old_cli=$(realpath "$1")/cli/datalogger-cli
new_cli=$(realpath "$2")/cli/datalogger-cli
for cli in "$old_cli" "$new_cli"; do
    [ -x "$cli" ] || { echo "no datalogger-cli at $cli" >&2; exit 2; }
done
for tool in faketime pdftotext pdftoppm unzip python3; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "$tool is missing: apt-get install faketime poppler-utils unzip python3" >&2
        exit 2
    }
done
work=${3:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

export TZ=Europe/Berlin QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
models=(K63_00001 W2_00002 W4_00003 PHOTOPROBE_00004 590QX_00005 V7260_00006 590B_00007)

wrap=()
# Runs the CLI of a build in a home of its own, so remembered settings never leak between
# the two builds.
run() {
    local side=$1
    shift
    local cli=$old_cli
    [ "$side" = new ] && cli=$new_cli
    local home=$work/$side/home
    mkdir -p "$home"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.state \
        XDG_DATA_HOME=$home/.data XDG_RUNTIME_DIR=$home/run "${wrap[@]}" "$cli" "$@"
}

produce() {
    local side=$1
    local out=$work/$side/out
    local data=$work/old/out
    mkdir -p "$out" "$work/$side/home/run"
    chmod 700 "$work/$side/home/run"
    for m in "${models[@]}"; do
        run "$side" --demo download --instrument "$m" -o "$out/$m" --csv --xlsx -q >/dev/null
    done
    for m in "${models[@]}"; do
        local f=$data/$m.AsmData
        local o=$out/$m
        run "$side" show "$f" >"$o.show.txt"
        run "$side" show "$f" --json >"$o.show.json"
        run "$side" show "$f" --json --samples >"$o.samples.json"
        run "$side" show "$f" --samples >"$o.samples.txt"
        run "$side" export "$f" -o "$o.export.xls" -q >/dev/null
        run "$side" export "$f" --format csv -o "$o.export.csv" -q >/dev/null
        run "$side" export "$f" --format csv --bom -o "$o.exportbom.csv" -q >/dev/null
        run "$side" export "$f" --format xlsx -o "$o.export.xlsx" -q >/dev/null
        run "$side" print "$f" --tab summary -o "$o.summary.pdf"
        run "$side" print "$f" --tab list -o "$o.list.pdf"
        run "$side" plot "$f" -o "$o.plot.png"
        run "$side" plot "$f" -o "$o.plot.svg"
        run "$side" plot "$f" -o "$o.plot.pdf" --size 800x500
        # The report names when it was made: both builds make it at one frozen time.
        wrap=(faketime -f '2026-01-02 10:00:00')
        run "$side" report "$f" -o "$o.report.pdf"
        wrap=()
        local segments
        segments=$(run "$side" show "$f" --json | python3 -c \
            'import json,sys; print(len(json.load(sys.stdin)["segments"]))')
        if [ "$segments" -gt 1 ]; then
            run "$side" show "$f" --segment 2 >"$o.show2.txt"
            run "$side" plot "$f" --segment 2 -o "$o.plot2.png"
            run "$side" print "$f" --tab list --segment 2 -o "$o.list2.pdf"
        fi
    done
    local archive=$work/$side/archive
    mkdir -p "$archive"
    run "$side" archive import "$data"/*.AsmData --archive "$archive" >/dev/null
    # The listing names when each file was imported: keep what does not move with the run.
    run "$side" archive list --archive "$archive" --json |
        python3 -c 'import json,sys
rows = json.load(sys.stdin)
for r in rows if isinstance(rows, list) else rows.get("downloads", []):
    for k in ("downloaded", "file", "id", "imported"):
        r.pop(k, None)
print(json.dumps(rows, sort_keys=True, indent=1))' >"$out/archive-list.json"
    for m in "${models[@]}"; do
        run "$side" archive history "$m" --archive "$archive" --csv >"$out/$m.history.csv"
        run "$side" archive history "$m" --archive "$archive" --json >"$out/$m.history.json"
    done
}

# Replaces what carries the time of the run by a form that does not.
normalise() {
    local dir=$1
    shopt -s nullglob
    for x in "$dir"/*.xlsx; do
        local unpacked=${x%.xlsx}.xlsx.d
        mkdir -p "$unpacked"
        (cd "$unpacked" && unzip -q -o "$x")
        sed -i -E 's#<dcterms:(created|modified)[^>]*>[^<]*</dcterms:(created|modified)>##g' \
            "$unpacked/docProps/core.xml"
        rm "$x"
    done
    for p in "$dir"/*.pdf; do
        pdftotext -layout "$p" "$p.txt"
        pdftoppm -r 60 -png "$p" "$p.page"
        rm "$p"
    done
}

start=$SECONDS
# A work folder that already holds the old build's finished outputs is used again, so a
# series of changes is compared against one reference without producing it each time.
if [ ! -e "$work/old/done" ]; then
    produce old
    normalise "$work/old/out"
    touch "$work/old/done"
fi
rm -rf "$work/new"
produce new
normalise "$work/new/out"
count=$(find "$work/old/out" -type f | wc -l)
if diff -rq "$work/old/out" "$work/new/out"; then
    echo "identical: $count files for ${#models[@]} models ($((SECONDS - start)) s)"
else
    echo "DIFFERENT (work folder: $work)" >&2
    trap - EXIT
    exit 1
fi
