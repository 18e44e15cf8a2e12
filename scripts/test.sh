#!/usr/bin/env bash
# Installs what the game needs, builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/format.sh --check
cmake --preset test
cmake --build --preset test
ctest --preset test
