#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test.
# Idempotent: runs apt-get update and install only when a package is missing.
# Also installs the glTF validator (npm package gltf-validator) that checks the generated
# fencer model; without it that one test is skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git clang-format
  libsdl2-dev libsdl2-ttf-dev
  # Ogg Vorbis clips: the game loads libvorbisfile at run time; the tests encode with libvorbisenc
  libvorbis-dev
  # GL headers for the game (it binds GL at run time); libepoxy for benchmarks/floor
  libgl-dev libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev libstb-dev libtinygltf-dev nlohmann-json3-dev
  libnotify-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0 jq
  clang-16 libclang-rt-16-dev
  nodejs desktop-file-utils
)
# npm comes with some builds of nodejs; the Debian package only where the command is missing.
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

GLTF_VALIDATOR_VERSION=2.0.0-dev.3.10
if [ -f "$(npm root -g)/gltf-validator/package.json" ]; then
  echo "install-deps: gltf-validator present"
elif ! $SUDO npm install -g --no-audit --no-fund "gltf-validator@${GLTF_VALIDATOR_VERSION}"; then
  echo "install-deps: warning: could not install gltf-validator; the model validation test will be skipped" >&2
fi
