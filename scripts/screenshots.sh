#!/usr/bin/env bash
# Pictures of the game for the README, drawn by the real renderer under a virtual display
# with Mesa's software renderer: the main menu of a returning player, the map of city 1, a
# bout in full swing and the result screen that follows it.
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
#   SIZES="800x600 1280x720 2560x1080" scripts/screenshots.sh   # other window shapes too
# At 1280×720 the pictures are docs/NAME.png; at any other size docs/NAME-WxH.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-docs}
sizes=${SIZES:-1280x720}
game="$build/bin/fencing"
[ -x "$game" ] || { echo "no game at $game: build it first (cmake --build --preset release)" >&2; exit 1; }
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() { # name, seed, then the game's arguments
    local name=$1 seed=$2 size file
    shift 2
    for size in $sizes; do
        [[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "screenshots: bad size '$size' (WIDTHxHEIGHT)" >&2; exit 2; }
        file="$out/$name.png"
        [ "$size" = 1280x720 ] || file="$out/$name-$size.png"
        rm -rf "${data:?}"/*
        # The virtual display is made a little larger than the window so any size fits.
        LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
            xvfb-run -a -s "-screen 0 3840x2160x24" "$game" --size "$size" --data-dir "$data" --seed "$seed" \
            "$@" --screenshot "$file" >/dev/null 2>&1 || { echo "screenshots: the game failed for $file" >&2; exit 1; }
        echo "$file"
    done
}
# A returning player: the daily login and ranking buttons are there, and today's login bonus
# is taken already (a day far ahead counts as taken), so no pop-up covers the menu.
returning=(--pref IsNewUser=0 --pref ArenaButtonState=2 --pref hasReminderShowed=1 --pref NewbieGuide_1=0
           --pref NewbieGuide_2=0 --pref hasRate=1 --pref Native_BonusTakenDay=99999999)
shot main-menu 1 "${returning[@]}" --seconds 3
shot city-map 1 "${returning[@]}" --scene GameMenuScene --seconds 6
# A three-touch bout in Paris with the bot on the player's side, mid-exchange...
bout=(--scene FightingScene --mode Regular --city 3 --level 3 --autoplay)
shot bout 1 "${returning[@]}" "${bout[@]}" --seconds 9
# ...and one played to its end in the top suit, which the bot mostly wins: two minutes of
# game time are enough for any of its three-touch bouts, and the result screen stays up
# until a button is pressed.
shot result 4 "${returning[@]}" --pref HaveSuit_5=1 --pref CurEquipSuit=5 --pref SuitLevel_5=8 "${bout[@]}" \
    --seconds 120
