#!/usr/bin/env bash
# Plays the seeded bouts of cases.txt headless and compares each report, less its wall
# time, with the one kept in reports.json. With --write it keeps the new reports instead
# (scripts/pin-reports.sh).
#   seeded_reports.sh FENCING_EXE [--write]
set -euo pipefail
game="$1"
mode="${2:-check}"
here="$(cd "$(dirname "$0")" && pwd)"
fixture="$here/reports.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_AUDIODRIVER=dummy
n=0
while IFS= read -r line; do
    case "$line" in '' | '#'*) continue ;; esac
    n=$((n + 1))
    # shellcheck disable=SC2086
    if ! "$game" --headless --data-dir "$work/data$n" --pref NewbieGuide_1=0 --pref NewbieGuide_2=0 --scene FightingScene \
        --autoplay $line --report "$work/report$n.json" >"$work/log$n.txt" 2>&1; then
        echo "seeded bout '$line' failed:" >&2
        cat "$work/log$n.txt" >&2
        exit 1
    fi
    jq --arg case "$line" '{case: $case, report: del(.wall_ms)}' "$work/report$n.json" >"$work/pin$n.json"
done <"$here/cases.txt"

pins=()
for i in $(seq 1 "$n"); do pins+=("$work/pin$i.json"); done
jq -s '.' "${pins[@]}" >"$work/all.json"

if [ "$mode" = "--write" ]; then
    cp "$work/all.json" "$fixture"
    echo "kept the reports of $n seeded bouts in $fixture"
    exit 0
fi

status=0
for i in $(seq 0 $((n - 1))); do
    expected=$(jq --argjson i "$i" '.[$i]' "$fixture")
    actual=$(jq --argjson i "$i" '.[$i]' "$work/all.json")
    if [ "$expected" != "$actual" ]; then
        echo "seeded bout '$(jq -r --argjson i "$i" '.[$i].case' "$work/all.json")' reports otherwise:" >&2
        diff <(echo "$expected") <(echo "$actual") >&2 || true
        status=1
    fi
done
if [ "$(jq length "$fixture")" != "$n" ]; then
    echo "reports.json keeps $(jq length "$fixture") bouts, cases.txt lists $n" >&2
    status=1
fi
[ $status = 0 ] && echo "$n seeded bouts report as kept"
exit $status
