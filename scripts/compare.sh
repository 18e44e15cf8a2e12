#!/usr/bin/env bash
# Holds the game against a bare SDL2 + GL program (benchmarks/floor) on this machine and
# prints, for every figure, the medians of paired runs (floor and game alternately), their
# ratio and the goal. Without a display it runs itself under a virtual one; GL is Mesa's
# software renderer unless FENCING_HARDWARE_GL=1.
#   scripts/compare.sh [--pairs N] [--build DIR] [--cores LIST]
#     --pairs N      runs of each program per figure (default 5)
#     --build DIR    the build folder (default build/release, configured with the release preset)
#     --cores LIST   pin every run to these cores (taskset -c LIST), e.g. 2-5
# With Godot 3's runner installed (godot3-runner) an empty 3D project is a second reference.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pairs=5
build="$root/build/release"
cores=""
while [ $# -gt 0 ]; do
    case "$1" in
    --pairs) pairs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    *) echo "compare: unknown option $1" >&2; exit 2 ;;
    esac
done
[ "$pairs" -ge 1 ] 2>/dev/null || { echo "compare: --pairs needs a positive number" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" --pairs "$pairs" --build "$build" ${cores:+--cores "$cores"}
fi
[ "${FENCING_HARDWARE_GL:-0}" = 1 ] || export LIBGL_ALWAYS_SOFTWARE=1
# No sound card on a build machine: SDL's dummy device still runs the mixer.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset release >/dev/null)
fi
echo "building the game and the floor in $build ..." >&2
cmake --build "$build" --target fencing fencing_floor -j 4 >/dev/null

game="$build/bin/fencing"
floor="$build/bin/fencing_floor"
menu_script="$root/benchmarks/floor/menu_and_quit.txt"
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A returning player's data folder, past the guide and the first bout (the first start's set-up is done once, not timed).
"$game" --headless --frames 2 --data-dir "$work/player" --pref NewbieGuide_1=0 --pref NewbieGuide_2=0 >/dev/null 2>&1

# Runs a command; appends its whole-process wall seconds to $1 and its peak memory (KB) to $2.
timed() {
    local seconds_file="$1" memory_file="$2"
    shift 2
    local start end
    start=$(date +%s%N)
    "${pin[@]}" /usr/bin/time -f '%M' -o "$work/mem" "$@" >"$work/out" 2>"$work/err" || {
        echo "compare: failed: $*" >&2
        cat "$work/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    echo "scale=6; ($end - $start) / 1000000000" | bc >>"$seconds_file"
    tail -n 1 "$work/mem" >>"$memory_file"
}
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { echo "scale=2; $1 / $2" | bc; }
fight=(--size 1280x720 --data-dir "$work/player" --scene FightingScene --mode Regular --city 1 --level 1
    --autoplay --seed 1 --vsync off)
bout=(--headless --data-dir "$work/player" --scene FightingScene --mode Regular --city 1 --level 1 --autoplay)

short=30
long=330
for i in $(seq 1 "$pairs"); do
    echo "pair $i of $pairs ..." >&2
    # Start-up to the first shown frame (the floor) or to the interactive main menu (the
    # game), then quit; the peak memory of the same runs.
    timed "$work/floor_start" "$work/floor_mem" "$floor" --frames 1 --size 1280x720
    timed "$work/game_start" "$work/game_mem" "$game" --size 1280x720 --data-dir "$work/player" \
        --input-script "$menu_script"
    # A frame: the floor's clear and present; the game's fight frame with its default
    # settings, from two runs of different lengths (start-up and scene load cancel out).
    timed "$work/x" "$work/x" "$floor" --frames 300 --size 1280x720 --vsync off
    jq -r .frame_ms_median "$work/out" >>"$work/floor_frame"
    jq -r .renderer "$work/out" >"$work/renderer"
    timed "$work/x" "$work/x" "$game" "${fight[@]}" --frames "$short" --report "$work/short.json"
    timed "$work/x" "$work/x" "$game" "${fight[@]}" --frames "$long" --report "$work/long.json"
    echo "scale=4; ($(jq .wall_ms "$work/long.json") - $(jq .wall_ms "$work/short.json")) / ($long - $short)" |
        bc >>"$work/game_frame"
    # Headless: a whole autoplayed bout, and start-up to the main menu and quit.
    timed "$work/bout_wall" "$work/x" "$game" "${bout[@]}" --seed "$i" --report "$work/bout.json"
    jq .game_seconds "$work/bout.json" >>"$work/bout_game"
    jq .wall_ms "$work/bout.json" >>"$work/bout_report_ms"
    timed "$work/headless_start" "$work/x" "$game" --headless --data-dir "$work/player" \
        --input-script "$menu_script"
done

godot=""
if command -v godot3-runner >/dev/null 2>&1; then godot=godot3-runner; fi
if [ -n "$godot" ]; then
    for i in $(seq 1 "$pairs"); do
        echo "Godot 3 run $i of $pairs ..." >&2
        timed "$work/godot_start" "$work/godot_mem" "$godot" --path "$root/benchmarks/floor/godot3" --quit
        timed "$work/x" "$work/x" "$godot" --path "$root/benchmarks/floor/godot3" -- --frames=300
        grep -o 'frame_ms_median=[0-9.]*' "$work/out" | cut -d= -f2 >>"$work/godot_frame"
    done
fi

fs=$(median "$work/floor_start"); gs=$(median "$work/game_start")
fm=$(( $(median "$work/floor_mem" | cut -d. -f1) / 1024 )); gm=$(( $(median "$work/game_mem" | cut -d. -f1) / 1024 ))
ff=$(median "$work/floor_frame"); gf=$(median "$work/game_frame")
# The bouts of the seeds differ in length: their game seconds over their wall seconds are
# taken all together (the rate the game plays bouts at), not as a median of per-bout ratios,
# which the short bouts' start-up would pull down and the long ones up.
total() { awk '{ s += $1 } END { printf "%.3f", s }' "$1"; }
bg=$(total "$work/bout_game"); bw=$(total "$work/bout_wall"); bm=$(total "$work/bout_report_ms")
bi=$(echo "scale=0; $bg * 1000 / $bm" | bc); bs=$(echo "scale=0; $bg / $bw" | bc)
hs=$(median "$work/headless_start")
verdict() { if [ "$(echo "$1" | bc)" = 1 ]; then echo "met"; else echo "MISSED"; fi; }

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
renderer=$(cat "$work/renderer")
echo
echo "Machine: $(nproc) cores ($cpu)${renderer:+, $renderer}${cores:+, runs pinned to cores $cores}; medians of $pairs paired runs"
echo
echo "| figure | game | floor | ratio | goal | |"
echo "|---|---|---|---|---|---|"
echo "| windowed start to the interactive main menu and quit | ${gs} s | ${fs} s | $(ratio "$gs" "$fs")× | ≤ 2× the floor | $(verdict "$gs <= 2 * $fs") |"
echo "| peak memory at the menu | ${gm} MB | ${fm} MB | $(ratio "$gm" "$fm")× | ≤ 120 MB | $(verdict "$gm <= 120") |"
echo "| fight frame at 1280×720 (vsync off) | ${gf} ms | clear+present ${ff} ms | $(ratio "$gf" "$ff")× | ≤ 4× the floor | $(verdict "$gf <= 4 * $ff") |"
echo "| headless autoplayed Regular bouts, game s over wall s from \`--report\` | ${bi}× (${bg} game s in $(echo "scale=3; $bm / 1000" | bc) s; ${bs}× timed from outside, ${bw} s) | — | — | ≥ 1,000× | $(verdict "$bi >= 1000") |"
echo "| headless start to the main menu and quit | ${hs} s | — | — | ≤ 0.025 s | $(verdict "$hs <= 0.025") |"
if [ -n "$godot" ]; then
    echo "| Godot 3 runner, empty 3D project: start and quit | $(median "$work/godot_start") s | ${fs} s | $(ratio "$(median "$work/godot_start")" "$fs")× | (reference) | |"
    echo "| Godot 3 runner, empty 3D project: peak memory | $(( $(median "$work/godot_mem" | cut -d. -f1) / 1024 )) MB | ${fm} MB | | (reference) | |"
    [ -s "$work/godot_frame" ] && echo "| Godot 3 runner, empty 3D project: frame | $(median "$work/godot_frame") ms | ${ff} ms | | (reference) | |"
else
    echo
    echo "(Godot 3's runner is not installed, so there is no second reference row: apt-get install godot3-runner)"
fi
