#!/usr/bin/env bash
# Pictures of the menus for the README, drawn by the real renderer under a virtual display
# with Mesa's software renderer: the main menu of a returning player and, when the city map
# is part of the build, the map of city 1. Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-docs}
game="$build/bin/fencing"
[ -x "$game" ] || { echo "no game at $game: build it first (cmake --build --preset release)" >&2; exit 1; }
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() { # name, then the game's arguments
    local name=$1
    shift
    rm -rf "${data:?}"/*
    LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$game" --size 1280x720 --data-dir "$data" --seed 1 \
        "$@" --screenshot "$out/$name.png" >/dev/null 2>&1
    echo "$out/$name.png"
}
# A returning player: the daily login and ranking buttons are there.
shot main-menu --pref IsNewUser=0 --pref ArenaButtonState=2 --pref hasReminderShowed=1 --seconds 3
if grep -q '"GameMenuScene"' resources/Scenes/index.json; then
    shot city-map --scene GameMenuScene --pref hasRate=1 --seconds 6
else
    echo "the city map is not part of this build yet: no picture of it" >&2
fi
