#!/usr/bin/env bash
# scripts/webgl_device.sh [OUT_DIR]: compiles the 3-D context's and device's sources for WebGL2
# with Debian's emscripten (installed through setup.sh when missing), against the GLES 3 headers
# that the browser's GL offers, warnings as errors. Objects go to OUT_DIR (build/webgl-device).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/webgl-device}
# Debian's emscripten works offline as long as nothing asks for its ports; it finds Debian's
# node modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
if ! command -v em++ >/dev/null 2>&1; then
  EXTRA_PACKAGES=emscripten BUILD_TARGETS=gfx bash scripts/setup.sh
fi
mkdir -p "$out"
for f in gfx/context_gl.cpp gfx/device_gl.cpp gfx/device_program.cpp gfx/device_stream.cpp \
  gfx/frame_floor.cpp gfx/matrix.cpp gfx/result.cpp; do
  em++ -std=c++17 -O2 -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math -I. \
    -c "$f" -o "$out/$(basename "${f%.cpp}").o"
done
echo "The device compiles for WebGL2: $out"
