#!/usr/bin/env bash
# LibreOffice opens a demo logger's workbook without any import option: every sheet
# converted to CSV as shown shows times as dates (yyyy-mm-dd hh:mm:ss, written as date
# numbers, never as texts) and values with their two decimals (numbers with a format).
#     libreoffice_check.sh DATALOGGER-CLI SOFFICE
set -eu
cli=$1
soffice=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$cli" --demo download -o demo --xlsx --quiet >/dev/null
# Own profile, so no user's settings or running office take part.
HOME=$dir "$soffice" -env:UserInstallation=file://"$dir"/profile --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1' \
    --outdir "$dir" demo.xlsx >/dev/null 2>&1
sheet="$dir/demo-Segment 1.csv"
[ -f "$sheet" ] || { echo "no CSV of the sheet Segment 1: $(ls "$dir")"; exit 1; }
head -n 3 "$sheet"
# Row 2: 1, a date, then numbers with two decimals (or empty with a state).
row2=$(sed -n 2p "$sheet")
grep -Eq '^1,[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2},(-?[0-9]+\.[0-9]{2}|,?[a-z]*)' <<<"$row2" ||
    { echo "row 2 does not read as a number, a date and values"; exit 1; }
grep -q 'Sampling rate:,[0-9]' "$dir/demo-Summary.csv" || { echo "the summary's numbers are not numbers"; exit 1; }
echo "LibreOffice read the workbook"
