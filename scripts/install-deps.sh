#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test.
# Idempotent: runs apt-get update and install only when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git clang-format
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev libstb-dev libtinygltf-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0 jq
  clang-16 libclang-rt-16-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
