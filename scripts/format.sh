#!/usr/bin/env bash
# Formats every C++ source of the tree with the project's .clang-format.
#   scripts/format.sh           rewrite the files in place
#   scripts/format.sh --check   list the files that differ and exit 1 if any do
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "format: $CLANG_FORMAT not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${1:-}" = "--check" ]; then
  # clang-format prints one warning block per differing line; keep only the file names.
  bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 25 "$CLANG_FORMAT" --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*code should be clang-formatted.*/\1/p' | sort -u)
  if [ -n "$bad" ]; then
    echo "format: these files differ from .clang-format; run scripts/format.sh:" >&2
    printf '  %s\n' $bad >&2
    exit 1
  fi
  echo "format: ${#files[@]} files follow .clang-format"
else
  "$CLANG_FORMAT" -i "${files[@]}"
fi
