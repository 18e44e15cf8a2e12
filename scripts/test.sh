#!/usr/bin/env bash
# Installs what the game needs, builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then compiles the plain Release
# configuration that packagers build (the game's own targets only).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/format.sh --check
cmake --preset test
cmake --build --preset test
ctest --preset test

# The ecosystem's usual build, without the presets: warnings do not stop it.
release_start=$(date +%s)
cmake -S . -B build/plain-release -DCMAKE_BUILD_TYPE=Release -DFENCING_TESTS=OFF -DFENCING_BENCHMARKS=OFF >/dev/null
cmake --build build/plain-release --target fencing -j "$(nproc)"
echo "Plain Release build: $(($(date +%s) - release_start)) s"
