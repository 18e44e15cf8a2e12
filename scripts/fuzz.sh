#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each for SECONDS:
#   fuzz_csv    the data tables' parser, every record layout
#   fuzz_scene  the scene and template loader with the game's components
#   fuzz_model  the glTF model reader (.gltf and .glb)
#   fuzz_prefs  the preference store's open-and-recover path
#
#   scripts/fuzz.sh SECONDS [TARGET...]      (default 60 s, all four)
#
# FUZZ_JOBS runs that many targets side by side (default 1). Corpora grow in
# build/fuzz/corpus/<target> (seeded from the shipped tables, scenes, templates and the
# generated model); crashes land in build/fuzz/crashes/<target>; each target's log and
# its closing figures go to build/fuzz/logs/<target>.log and build/fuzz/summary.txt.
# Exit code 1 when any target found a crash.
set -uo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(fuzz_csv fuzz_scene fuzz_model fuzz_prefs)
JOBS=${FUZZ_JOBS:-1}
OUT=build/fuzz

cmake --preset fuzz >/dev/null || exit 2
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}" || exit 2

seed() {
  local target=$1 dir=$OUT/corpus/$1
  mkdir -p "$dir"
  [ -z "$(ls -A "$dir")" ] || return 0
  case $target in
    fuzz_csv)
      # The first byte picks the table, in the loader's order.
      local i=0
      for t in CSV_City CSV_Name CSV_Equipment CSV_News CSV_ReactionGame CSV_Enemy CSV_SkillGroup \
               CSV_AIBehavior CSV_Ranking CSV_BubbleGame; do
        { printf "\\$(printf '%03o' $i)"; cat "resources/CSVData/$t.csv"; } >"$dir/$t"
        i=$((i + 1))
      done ;;
    fuzz_scene)
      for f in resources/Scenes/*.json resources/Prefabs/*.json; do
        [ -f "$f" ] && cp "$f" "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"
      done ;;
    fuzz_model)
      # The first byte: odd for .glb, even for .gltf.
      for f in $(find build -path build/fuzz -prune -o \( -name '*.gltf' -o -name '*.glb' \) -print 2>/dev/null | head -4); do
        if [ "${f##*.}" = glb ]; then { printf '\001'; cat "$f"; } >"$dir/$(basename "$f")"
        else { printf '\000'; cat "$f"; } >"$dir/$(basename "$f")"; fi
      done
      printf '\000{"asset":{"version":"2.0"},"buffers":[{"uri":"../../../../etc/passwd","byteLength":16}]}' >"$dir/escape.gltf" ;;
    fuzz_prefs)
      if command -v sqlite3 >/dev/null; then
        sqlite3 "$dir/store.db" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES ('Gold',0,5,NULL,NULL),('Name',2,NULL,NULL,'Ana'),('Vol',1,NULL,0.5,NULL);"
      else
        for b in build/release/bin/fencing build/test/bin/fencing; do
          if [ -x "$b" ]; then
            tmp=$(mktemp -d); SDL_AUDIODRIVER=dummy "$b" --headless --frames 3 --data-dir "$tmp" >/dev/null 2>&1
            cp "$tmp/prefs.db" "$dir/store.db" 2>/dev/null; rm -rf "$tmp"; break
          fi
        done
      fi
      printf 'not a database' >"$dir/text" ;;
  esac
}

run_one() {
  local target=$1
  seed "$target"
  mkdir -p "$OUT/crashes/$target" "$OUT/logs"
  "$OUT/fuzz/$target" -max_total_time="$SECONDS_EACH" -rss_limit_mb=3072 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$OUT/crashes/$target/" "$OUT/corpus/$target" >"$OUT/logs/$target.log" 2>&1
  local rc=$?
  local execs; execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/logs/$target.log" | grep -o '[0-9]*$')
  local crashes; crashes=$(ls "$OUT/crashes/$target" | wc -l)
  echo "$target: ${SECONDS_EACH} s, ${execs:-?} executions, corpus $(ls "$OUT/corpus/$target" | wc -l) inputs, exit $rc, $crashes crash files" |
    tee -a "$OUT/summary.txt"
  return $rc
}

mkdir -p "$OUT"
echo "fuzz: $(date -u '+%Y-%m-%d %H:%M') ${TARGETS[*]}, $SECONDS_EACH s each" >>"$OUT/summary.txt"
status=0
running=0
for t in "${TARGETS[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then wait -n || status=1; running=$((running - 1)); fi
done
while [ "$running" -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done
exit $status
