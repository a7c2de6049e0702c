#!/usr/bin/env bash
# ./run web [--port N] [--build]: installs Debian's emscripten (through setup.sh, as for
# everything else), builds the toys for the browser into build-web/site/, and serves that folder
# at http://127.0.0.1:8000/ (or port N) until Ctrl+C; --build builds and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8000
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || { echo "./run web: --port needs a number" >&2; exit 2; }
            port=$2; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --build) serve=0; shift ;;
    *) echo "usage: ./run web [--port N] [--build]" >&2; exit 2 ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "./run web: --port takes 1 to 65535" >&2
  exit 2
fi

# Debian's emscripten works offline as long as nothing asks for its ports; its optimiser needs
# Debian's acorn, found through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
EXTRA_PACKAGES="emscripten ${EXTRA_PACKAGES:-}" BUILD_DIR=build-web WITH_TESTS=0 \
  CMAKE_ARGS="-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
  BUILD_TARGETS="${WEB_TARGETS:-site}" bash scripts/setup.sh
[ "$serve" = 1 ] || { echo "Built build-web/site/"; exit 0; }
exec node web/serve.js build-web/site "$port"
