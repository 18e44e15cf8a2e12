#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/bin/fencing "$@"
