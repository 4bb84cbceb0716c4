#!/bin/sh
# Writes a help2man include section with the options of every datalogger-cli command,
# taken from the program itself ('datalogger-cli --help' lists the commands, 'COMMAND
# --help' their options, and a command whose usage reads 'COMMAND a|b|c' has
# subcommands, each with its own 'COMMAND SUB --help'), so the manual page cannot drift
# from the program.
# Usage: commandoptions.sh DATALOGGER_CLI OUTPUT
set -eu
cli=$1
out=$2
commands=$("$cli" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')
# One command's (or subcommand's) help as a manual section.
section() {
    "$cli" "$@" --help | awk '
            function roff(s) {
                gsub(/\\/, "\\e", s)
                sub(/^[.'\'']/, "\\\\\\&&", s)
                return s
            }
            function option(s) { s = roff(s); gsub(/-/, "\\-", s); return s }
            /^Usage: / { sub(/^Usage: /, ""); printf ".SS \"%s\"\n", roff($0); next }
            /^$/ { blank = 1; next }
            /^[A-Z][A-Za-z ]*:$/ { printf ".PP\n%s\n", $0; blank = 0; next }
            /^  [^ ]/ && match($0, /[^ ]  +[^ ]/) {
                name = substr($0, 3, RSTART - 2); text = substr($0, RSTART + 1)
                sub(/^ +/, "", text)
                printf ".TP\n\\fB%s\\fR\n%s\n", option(name), roff(text); blank = 0; next
            }
            { line = $0; sub(/^ +/, "", line)
              if (blank) print ".PP"
              print roff(line); blank = 0 }'
}
# The subcommands of a command, from its usage line.
subcommands() {
    "$cli" "$1" --help | awk -v c="$1" '$1 == "Usage:" && $3 == c && $4 ~ /\|/ { gsub(/\|/, " ", $4); print $4 }'
}
{
    echo '[COMMAND OPTIONS]'
    for command in $commands; do
        section "$command"
        for sub in $(subcommands "$command"); do
            section "$command" "$sub"
        done
    done
} > "$out"
