#!/usr/bin/env bash
# Installs the Debian packages that are missing, configures a build tree when there is none,
# and builds. Sourced by ./run (what building and running need) and by ./run-tests, which sets
# WITH_TESTS=1 for the tests and benchmarks too. BUILD_DIR, CMAKE_ARGS and BUILD_TARGETS may
# be set by the caller.
set -euo pipefail
WITH_TESTS=${WITH_TESTS:-0}

# Building: debian/control's Build-Depends, the same list (tests/install_test.sh compares them).
BUILD_PACKAGES=(
  cmake pkg-config
  libfltk1.3-dev fluid libx11-dev libxext-dev libpng-dev libwebp-dev
  libgl-dev libopengl-dev libegl-dev
)
# Running: Mesa's drivers for the 3-D toys and the fonts, as the package depends on them; and
# Ninja, with which ./run builds.
PACKAGES=(
  build-essential ninja-build "${BUILD_PACKAGES[@]}"
  libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core fonts-liberation
)
# The tests and benchmarks: GoogleTest and Google Benchmark; a private X server with a window
# manager, driven through XTest; the checkers of the installed desktop entries, manual pages,
# AppStream files and xscreensaver files; the Debian package's build tools, lintian and
# autopkgtest.
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  xvfb openbox libxtst-dev
  desktop-file-utils groff-base man-db mandoc appstream python3 file
  dpkg-dev debhelper lintian autopkgtest
  chromium
)
[ "$WITH_TESTS" = 1 ] && PACKAGES+=("${TEST_PACKAGES[@]}")
# The package built in fresh Debian roots (tests/clean_root_test.sh), when asked for.
[ "$WITH_TESTS" = 1 ] && [ "${TOYS_CLEAN_ROOT:-0}" = 1 ] && PACKAGES+=(mmdebstrap)
# The web pages' tests drive that browser from npm's puppeteer-core. npm comes with some
# builds of node itself; Debian's own package only where it does not.
[ "$WITH_TESTS" = 1 ] && ! command -v npm >/dev/null 2>&1 && PACKAGES+=(npm)
# Callers may ask for more, e.g. .ci/run for clang and its libFuzzer runtime.
PACKAGES+=(${EXTRA_PACKAGES:-})

# One query for all of them; an installed package comes back as "ii  NAME".
declare -A installed=()
while read -r status name; do
  [ "$status" = ii ] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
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

# A new tree is configured for Ninja, whose check of an up-to-date build is quick. An existing
# tree is left to the build tool, which configures again by itself when a CMake file changed;
# ./run-tests configures it again to switch the tests on and to apply CMAKE_ARGS.
BUILD_DIR=${BUILD_DIR:-build}
on_off=$([ "$WITH_TESTS" = 1 ] && echo ON || echo OFF)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOYS_TESTS="$on_off" \
    -DTOYS_BENCH="$on_off" ${CMAKE_ARGS:-} >/dev/null
elif [ "$WITH_TESTS" = 1 ]; then
  cmake -S . -B "$BUILD_DIR" -DTOYS_TESTS=ON -DTOYS_BENCH=ON ${CMAKE_ARGS:-} >/dev/null
fi
# Ninja's word that nothing needed building is dropped: the program's own output follows.
cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS} |
  { grep -v '^ninja: no work to do\.$' || true; }
