#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, then configures and builds.
# Sourced by ./run and ./run-tests; BUILD_DIR and CMAKE_ARGS may be set by the caller.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libfltk1.3-dev libx11-dev libxext-dev libxtst-dev libpng-dev
  libgl-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation
  xvfb openbox
)
# Callers may ask for more, e.g. .ci/run for clang and its libFuzzer runtime.
PACKAGES+=(${EXTRA_PACKAGES:-})

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
