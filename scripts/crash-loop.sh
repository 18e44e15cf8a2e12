#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments, N times, during autoplayed bouts that
# share one data folder, and checks after each kill that the store opens as it is, that
# nothing was moved aside or copied as damaged, and that no currency, star count or level
# state went back.
#
#   scripts/crash-loop.sh N            (default 100)
#
# FENCING_BIN picks the executable (default: the release build, else the test build);
# CRASH_LOOP_DIR the data folder (default: a new temporary one); the result line goes to
# CRASH_LOOP_RESULT (default: crash-loop-result.txt in the data folder) and to stdout.
# Exit code 0 when every check held, 1 otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."

N=${1:-100}
BIN=${FENCING_BIN:-}
if [ -z "$BIN" ]; then
  for b in build/release/bin/fencing build/test/bin/fencing; do
    if [ -x "$b" ]; then BIN=$b; break; fi
  done
fi
[ -x "$BIN" ] || { echo "crash-loop: no fencing executable; build first or set FENCING_BIN" >&2; exit 2; }
DIR=${CRASH_LOOP_DIR:-$(mktemp -d /tmp/fencing-crash-loop-XXXXXX)}
mkdir -p "$DIR"
RESULT=${CRASH_LOOP_RESULT:-$DIR/crash-loop-result.txt}
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# The values that must never go back: currencies, star counts, level states.
snapshot() {
  "$BIN" --prefs-dump --data-dir "$DIR" 2>"$DIR/dump.err" |
    awk -F'\t' '$1=="Gold" || $1=="Diamond" || $1 ~ /^LevelStarCountState_/ || $1 ~ /^RegularLevel_/ {print $1"\t"$3}' |
    sort
}

fail() {
  echo "crash-loop: FAILED after kill $1: $2" | tee -a "$RESULT"
  echo "crash-loop: data folder kept at $DIR" | tee -a "$RESULT"
  exit 1
}

: >"$RESULT"
echo "crash-loop: $N kills of $BIN in $DIR" | tee -a "$RESULT"
# A first whole bout sets the store up.
"$BIN" --headless --data-dir "$DIR" --scene FightingScene --mode Regular --city 1 --level 1 --autoplay \
  --pref NewbieGuide_1=0 --seed 1 >/dev/null 2>"$DIR/first.err" || fail 0 "the first bout failed: $(tail -3 "$DIR/first.err")"
before=$(snapshot) || fail 0 "the store cannot be dumped: $(cat "$DIR/dump.err")"

# How long the shortest of three bouts runs here, start-up included: the kills fall
# anywhere in it, most of them before the bout ends.
bout_ms=0
for s in 2 3 4; do
  start=$(date +%s%N)
  "$BIN" --headless --data-dir "$DIR" --scene FightingScene --mode Regular --city $s --level $s --autoplay \
    --pref NewbieGuide_1=0 --seed $s >/dev/null 2>&1
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ "$bout_ms" -eq 0 ] || [ "$ms" -lt "$bout_ms" ]; then bout_ms=$ms; fi
done
[ "$bout_ms" -gt 20 ] || bout_ms=20
echo "crash-loop: a bout takes about $bout_ms ms" | tee -a "$RESULT"
before=$(snapshot)

killed=0; finished=0
for i in $(seq 1 "$N"); do
  city=$(( RANDOM % 9 + 1 )); level=$(( RANDOM % 6 + 1 ))
  "$BIN" --headless --data-dir "$DIR" --scene FightingScene --mode Regular --city $city --level $level \
    --autoplay --pref NewbieGuide_1=0 --seed $((i + 100)) >/dev/null 2>"$DIR/run.err" &
  pid=$!
  delay=$(( RANDOM * 32768 + RANDOM ))
  delay=$(( delay % bout_ms ))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null
  # The next start opens the store (finishing a cut-short save), as a player would.
  "$BIN" --headless --frames 2 --data-dir "$DIR" >/dev/null 2>"$DIR/open.err" ||
    fail "$i" "the store did not open: $(tail -3 "$DIR/open.err")"
  if grep -qi "moved it to\|cannot be read\|damaged" "$DIR/open.err"; then
    fail "$i" "$(grep -i "moved it to\|cannot be read\|damaged" "$DIR/open.err" | head -3)"
  fi
  if ls "$DIR" | grep -q '\.corrupt-\|\.damaged-\|\.before-first-run-'; then
    fail "$i" "a store was moved aside or copied: $(ls "$DIR" | grep '\.corrupt-\|\.damaged-\|\.before-first-run-')"
  fi
  after=$(snapshot) || fail "$i" "the store cannot be dumped: $(cat "$DIR/dump.err")"
  went_back=$(join -t $'\t' <(echo "$before") <(echo "$after") | awk -F'\t' '$3 < $2 {print $1": "$2" -> "$3}')
  lost=$(join -t $'\t' -v 1 <(echo "$before") <(echo "$after") | cut -f1)
  [ -z "$went_back" ] || fail "$i" "went back: $went_back"
  [ -z "$lost" ] || fail "$i" "lost keys: $lost"
  before=$after
  if [ $((i % 50)) -eq 0 ]; then
    echo "crash-loop: $i of $N ($killed killed mid-run, $finished finished first), Gold $(echo "$after" | awk -F'\t' '$1=="Gold"{print $2}')"
  fi
done
echo "crash-loop: $N runs, $killed killed mid-run, $finished finished before the kill; the store opened every time, nothing was moved aside, no currency, star count or level state went back (Gold $(echo "$before" | awk -F'\t' '$1=="Gold"{print $2}'))" | tee -a "$RESULT"
