#!/usr/bin/env bash
# The manual page of datalogger-cli has a section for every command and subcommand the
# program lists, naming every option its --help lists.
# Usage: manpage_check.sh DATALOGGER_CLI PAGE.1.gz
set -euo pipefail
cli=$1
page=$2
# The page's source with roff's escaped hyphens as plain ones.
text=$(gzip -dc "$page" | sed 's/\\-/-/g')
commands=$("$cli" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')
fail=0 checked=0
check() {
    local section options
    # From the section's heading up to the next one.
    section=$(awk -v head=".SS \"datalogger-cli $*" 'index($0, head) == 1 && substr($0, length(head) + 1, 1) ~ /[ "]/ { on = 1; print; next }
                                                    /^\.S[HS] / { on = 0 } on' <<<"$text")
    if [ -z "$section" ]; then
        echo "no section for 'datalogger-cli $*'"
        fail=1
        return
    fi
    options=$("$cli" "$@" --help | awk '/^ +-/ { for (i = 1; i <= NF; i++) {
        w = $i; sub(/,$/, "", w); if (w ~ /^-/) print w; else if (w !~ /^</) break } }')
    for option in $options; do
        grep -qF -- "$option" <<<"$section" || { echo "'datalogger-cli $*': $option missing"; fail=1; }
        checked=$((checked + 1))
    done
}
for command in $commands; do
    check "$command"
    subs=$("$cli" "$command" --help |
        awk -v c="$command" '$1 == "Usage:" && $3 == c && $4 ~ /\|/ { gsub(/\|/, " ", $4); print $4 }')
    for sub in $subs; do check "$command" "$sub"; done
done
[ $fail -eq 0 ] && echo "manual page: $checked options in their sections"
exit $fail
