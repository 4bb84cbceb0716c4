#!/usr/bin/env bash
# Runs the bash completion of datalogger-cli as bash does on TAB, against the built
# program: commands, the archive's subcommands and their options, instrument names from
# the demo loggers and from an archive holding one imported data file.
# Usage: completion_check.sh DATALOGGER_CLI SOURCE_DIR
set -euo pipefail
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
src=$2
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "bash-completion is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
ln -s "$cli" "$tmp/bin/datalogger-cli"
export PATH="$tmp/bin:$PATH" XDG_CONFIG_HOME="$tmp/config"
datalogger-cli archive import --archive "$tmp/archive" \
    "$src/fuzz/datafile/seeds/emulated-W4.AsmData" >/dev/null

# The words offered for a command line that ends where TAB is pressed.
complete_line() {
    # shellcheck disable=SC2016 # expanded by the inner shell
    bash -c 'source "$1"; source "$2"
        read -ra COMP_WORDS <<<"$3"
        [[ $3 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$3; COMP_POINT=${#COMP_LINE}
        _datalogger_cli datalogger-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ \
        "$bash_completion" "$src/packaging/completion/datalogger-cli" "$1"
}

fail=0
# line | words expected among those offered (all of them) | words that must not be
while IFS='|' read -r line want refuse; do
    [ -n "$line" ] || continue
    line=${line//@/$tmp}
    got=" $(complete_line "$line")"
    for w in $want; do
        [[ $got == *" $w "* ]] || { echo "'$line<TAB>' lacks $w: $got"; fail=1; }
    done
    for w in $refuse; do
        [[ $got != *" $w "* ]] || { echo "'$line<TAB>' offers $w: $got"; fail=1; }
    done
done <<'CASES'
datalogger-cli exp|export|
datalogger-cli archive |list history import|--archive
datalogger-cli archive h|history|list
datalogger-cli archive history --|--from --to --csv --json --archive --database|--samples
datalogger-cli archive list --|--archive --database --json|--from
datalogger-cli archive import --|--archive --database|--json
datalogger-cli archive --archive @/archive history |W4_00042|--from
datalogger-cli archive history --archive @/archive |W4_00042|
datalogger-cli archive history --archive @/archive W4_00042 |||W4_00042
datalogger-cli --demo download --instrument |K63_00001 590B_00007|
datalogger-cli export --format |csv xlsx xls|
datalogger-cli export --|--format --bom|--from
CASES
[ $fail -eq 0 ] && echo "completion: every case offered what it should"
exit $fail
