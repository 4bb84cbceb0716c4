#!/usr/bin/env bash
# Lints every shell script of the source tree: shellcheck, and no pipe into a reader that
# may stop before the writer is done (grep -q, grep -m, head). Under pipefail the writer
# then dies of SIGPIPE and the pipeline fails by chance, depending on the machine's load.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

# Shell scripts by name or by their first line, outside build trees.
scripts=()
while IFS= read -r -d '' file; do
    first=$(head -c 64 "$file" 2>/dev/null | tr -d '\0' || true)
    case $file in
    *.sh) scripts+=("$file") ;;
    *) [[ $first == '#!'*sh* ]] && scripts+=("$file") ;;
    esac
done < <(find . -path './build*' -prune -o -path './.git' -prune -o -type f \
              \( -name '*.sh' -o -path './.ci/*' -o -path './packaging/debian/*' \) -print0)
[ ${#scripts[@]} -gt 0 ] || { echo "no scripts found under $top"; exit 1; }

fail=0
shellcheck -x "${scripts[@]}" || fail=1
for file in "${scripts[@]}"; do
    hits=$(grep -nE '\|[[:space:]]*(head|grep[[:space:]]+(-[[:alnum:]]*[qm]|--quiet|--max-count))\b' \
                "$file" || true)
    if [ -n "$hits" ]; then
        echo "$file: a pipe into a reader that may stop early:"
        echo "$hits"
        fail=1
    fi
done
[ $fail -eq 0 ] && echo "scripts: ${#scripts[@]} checked"
exit $fail
