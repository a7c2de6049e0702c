#!/usr/bin/env bash
# A 3-D toy's work a frame in instructions, the same on a busy machine as on a quiet one:
# callgrind counts the instructions of a headless run's frames (the GL driver's included, drawn
# on the calling thread; not the start or the end) at two frame counts, and the difference over
# the extra frames is a frame's. The frames lie past fizz's first 100, which clear the picture.
#   bench/frame_instructions.sh fizz 1920x1080 [BUILD_DIR ...]
# Several build trees (default: build) are measured in turn, e.g. this tree's and the one
# bench/compare_old_device.sh made of the old device.
set -euo pipefail
toy=${1:?toy}
size=${2:-1920x1080}
shift 2 || true
dirs=("$@")
[ ${#dirs[@]} -gt 0 ] || dirs=("$(cd "$(dirname "$0")/.." && pwd)/build")
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
first=105 last=135
for dir in "${dirs[@]}"; do
  for n in $first $last; do
    valgrind --tool=callgrind --toggle-collect='form::Application::RunIdle()' \
      --callgrind-out-file="$out/$n.out" "$dir/$toy/$toy" --headless --frames $n --size "$size" \
      >"$out/$n.log" 2>&1
  done
  python3 - "$out/$first.log" "$out/$last.log" $((last - first)) "$dir" <<'PY'
import re, sys
def collected(log):
    return int(re.search(r"Collected : (\d+)", open(log).read()).group(1))
a, b, n = collected(sys.argv[1]), collected(sys.argv[2]), int(sys.argv[3])
print("%-40s %.2fM instructions a frame" % (sys.argv[4], (b - a) / n / 1e6))
PY
done
