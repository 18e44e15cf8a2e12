#!/usr/bin/env bash
# Replays the seeded bouts of tests/app/seeded/cases.txt and keeps their reports as the
# ones the test "seeded_reports" expects. Run it after a change that is meant to change a
# seeded bout's outcome (the tables, the opponents' behaviour), and commit the result.
#   scripts/pin-reports.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
game="$build/bin/fencing"
[ -x "$game" ] || { echo "pin-reports: build the game first ($game is missing)" >&2; exit 2; }
exec "$root/tests/app/seeded/seeded_reports.sh" "$game" --write
