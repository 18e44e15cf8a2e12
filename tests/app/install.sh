#!/usr/bin/env bash
# Installs the game into a temporary prefix and starts the installed copy headless from
# another folder: it must find its resources under the prefix, and the desktop entry and
# icon must sit where freedesktop menus look for them.
# usage: install.sh CMAKE BUILD_DIR
set -uo pipefail
cmake_exe=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake_exe" --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  { cat "$prefix/install.log" >&2; fail "cmake --install failed"; }

exe="$prefix/bin/fencing"
desktop="$prefix/share/applications/fencing.desktop"
icon="$prefix/share/icons/hicolor/256x256/apps/fencing.png"
[ -x "$exe" ] || fail "no executable at $exe"
[ -d "$prefix/share/fencing/resources/Scenes" ] || fail "no resources under $prefix/share/fencing"
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
[ -f "$icon" ] || fail "no icon at $icon"

# The icon is a 256x256 PNG (signature, then the IHDR width and height).
header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
[ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
[ "${header:32:16}" = "0000010000000100" ] || fail "$icon is not 256x256 (IHDR ${header:32:16})"

grep -qx "Exec=$exe" "$desktop" || fail "$desktop does not start $exe: $(grep '^Exec=' "$desktop")"
grep -qx "Icon=fencing" "$desktop" || fail "$desktop does not name the icon 'fencing'"
grep -qx "Name=Fencing" "$desktop" || fail "$desktop does not carry the game's name"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
else
  echo "install test: desktop-file-validate not installed; the entry's syntax is not checked"
fi

# Started from elsewhere, the installed copy finds everything under its prefix.
report=$(cd / && "$exe" --headless --frames 30 --data-dir "$prefix/data" --report - 2>"$prefix/run.log") ||
  { cat "$prefix/run.log" >&2; fail "the installed game did not run"; }
grep -q '"scenes"' <<<"$report" || fail "the installed game wrote no report: $report"

# The fencer model ships in its binary form, and the installed copy reads that, not the glTF.
cache="$prefix/share/fencing/resources/Models/Fencer.gltf.cache"
[ -f "$cache" ] || fail "no binary form of the fencer model at $cache"
(cd / && "$exe" --headless --frames 30 --data-dir "$prefix/data" --pref NewbieGuide_1=0 --scene FightingScene --mode Regular \
  --city 1 --level 1 >/dev/null 2>"$prefix/fight.log") ||
  { cat "$prefix/fight.log" >&2; fail "the installed game did not run a bout"; }
if grep -q "model cache" "$prefix/fight.log"; then
  cat "$prefix/fight.log" >&2
  fail "the installed game refused the fencer model's binary form"
fi
echo "install test: installed into $prefix and ran headless"
