#!/usr/bin/env bash
# LibreOffice opens a demo logger's workbook without any import option: every sheet
# converted to CSV as shown shows times as dates (yyyy-mm-dd hh:mm:ss, written as date
# numbers, never as texts) and values with their two decimals (numbers with a format).
# It opens the spreadsheet form of the CSV export with the text import's options as its
# dialog opens, with "Detect special numbers" ticked and the character set left to the
# file: the byte-order mark makes it UTF-8 ("°C" stays itself), the times become dates
# (the default form's ISO times with their offset stay text) and the values numbers.
#     libreoffice_check.sh DATALOGGER-CLI SOFFICE [PYTHON]
set -eu
cli=$1
soffice=$2
python=${3:-/usr/bin/python3}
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

"$cli" export demo.AsmData --format csv --spreadsheet -o sheet.csv --quiet >/dev/null
mkdir converted
HOME=$dir "$soffice" -env:UserInstallation=file://"$dir"/profile --headless \
    --infilter='Text - txt - csv (StarCalc):44,34,,1,,0,false,true,true' \
    --convert-to xlsx --outdir "$dir/converted" sheet.csv >/dev/null 2>&1
[ -f converted/sheet.xlsx ] || { echo "LibreOffice did not open the spreadsheet CSV"; exit 1; }
"$python" - converted/sheet.xlsx <<'PY'
import datetime, sys
import openpyxl
rows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))
header, first = rows[0], rows[1]
print(header, first, sep="\n")
problems = []
if not any(isinstance(h, str) and "\u00b0C" in h for h in header):
    problems.append("no column header with \u00b0C read right")
if not isinstance(first[2], datetime.datetime):
    problems.append(f"the time {first[2]!r} is not a date")
if not all(isinstance(v, (int, float)) for v in (first[0], first[1], first[3])):
    problems.append(f"segment, number or value is not a number: {first[:4]!r}")
if problems:
    sys.exit("; ".join(problems))
PY
echo "LibreOffice read the spreadsheet CSV"
