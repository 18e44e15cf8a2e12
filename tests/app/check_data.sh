#!/usr/bin/env bash
# --check-data reads every scene and template: 0 on the shipped tree, 2 with the file,
# object path and field of each mistyped field.
set -euo pipefail
game="$1"
resources="$2"
"$game" --check-data --resources "$resources" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$resources/CSVData" "$resources/Scenes" "$resources/Prefabs" "$work/"
cat >"$work/Scenes/Typo.json" <<'JSON'
{"objects": [
  {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
    {"name": "Upper_Panel", "children": [
      {"name": "Pause_Button", "components": [{"type": "UISprite", "sprit": "Pause"}]}]}]},
  {"name": "Guard", "template": "TypoGuard", "components": [{"type": "UILabel", "fontSize": "big"}]}
]}
JSON
cat >"$work/Prefabs/TypoGuard.json" <<'JSON'
{"name": "Guard", "children": [{"name": "Hilt", "postion": [0, 1, 0],
  "components": [{"type": "TweenAlpha", "style": "bounce"},
                 {"type": "BoneAttachments", "attach": [{"bone": "Hips",
                   "components": [{"type": "BoxCollider", "isTrigger": true, "sise": [1, 1, 1]}]}]}]}]}
JSON
python3 - "$work/Scenes/index.json" <<'PY'
import json, sys
p = sys.argv[1]
j = json.load(open(p))
j["scenes"].append("Typo")
json.dump(j, open(p, "w"))
PY
set +e
"$game" --check-data --resources "$work" >"$work/out.txt" 2>"$work/err.txt"
code=$?
set -e
if [ "$code" != 2 ]; then
  echo "expected exit 2, got $code"
  cat "$work/err.txt"
  exit 1
fi
expect() {
  if ! grep -qF "$1" "$work/err.txt"; then
    echo "missing: $1"
    cat "$work/err.txt"
    exit 1
  fi
}
expect "Scenes/Typo.json: object 'UI Root/Upper_Panel/Pause_Button', component UISprite: field 'sprit': unknown field"
expect "Scenes/Typo.json: object 'Guard', component UILabel: field 'fontSize': expects a whole number"
expect "Prefabs/TypoGuard.json: object 'Guard/Hilt': field 'postion': unknown field"
expect "Prefabs/TypoGuard.json: object 'Guard/Hilt', component TweenAlpha: field 'style': 'bounce' is not one of 'once', 'loop', 'pingpong'"
expect "Prefabs/TypoGuard.json: object 'Guard/Hilt', component BoneAttachments, bone 'Hips', component BoxCollider: field 'sise': unknown field"
test "$(wc -l <"$work/err.txt")" -eq 5 || { echo "unexpected problems:"; cat "$work/err.txt"; exit 1; }
