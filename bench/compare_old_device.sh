#!/usr/bin/env bash
# yoyo's and fizz's screensaver frames (1920 x 1080 window, 3840 x 2160 root) on the
# fixed-function device the shader device replaced (40d43dd) against this tree, side by side:
# the old benchmarks are built once in a tree of their own beside this one, then the two run
# in turn, RUNS times (3), and each case prints min-median-max of the wall time, the processor
# time and the page faults of a frame, and the ratio of the medians, new over old.
# Processor time is what counts on a busy machine: wall time there is mostly waiting.
#   bench/compare_old_device.sh            OLD_DIR=... RUNS=5 BUILD_DIR=... to change
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
old_rev=${OLD_REV:-40d43dd}
old_dir=${OLD_DIR:-$(dirname "$here")/toys-old-$old_rev}
build=${BUILD_DIR:-$here/build}
runs=${RUNS:-3}
targets="saver_yoyo_bench saver_fizz_bench"

if [ ! -x "$old_dir/build/bench/saver_fizz_bench" ]; then
  [ -d "$old_dir" ] || git -C "$here" worktree add --detach "$old_dir" "$old_rev"
  # Today's frame loop and counters on the old tree (whose own copy no longer built against
  # its saver); only the saver header's place differs.
  sed 's|"form/desktop/saver.h"|"form/saver.h"|' "$here/bench/saver_frames.h" \
    >"$old_dir/bench/saver_frames.h"
  cp "$here/tests/window_driver.h" "$here/tests/window_driver.cpp" "$old_dir/tests/"
  cmake -S "$old_dir" -B "$old_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOYS_TESTS=ON \
    -DTOYS_BENCH=ON ${CMAKE_ARGS:-} >/dev/null
  cmake --build "$old_dir/build" -j2 --target $targets >/dev/null
fi
cmake --build "$build" -j2 --target $targets >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in $(seq "$runs"); do
  for toy in yoyo fizz; do
    for side in old new; do
      dir=$build
      [ "$side" = old ] && dir=$old_dir/build
      "$dir/bench/saver_${toy}_bench" --benchmark_filter='window_1920x1080/|root_3840x2160/' \
        --benchmark_format=json >"$out/$toy.$side.$run.json" 2>/dev/null
    done
  done
done

python3 - "$out" <<'EOF'
import glob, json, os, statistics, sys
rows = {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    toy, side, _run, _ = os.path.basename(path).split(".")
    for b in json.load(open(path))["benchmarks"]:
        case = toy + " " + b["name"].split("/")[1]
        r = rows.setdefault(case, {}).setdefault(side, {"wall": [], "cpu": [], "faults": []})
        r["wall"].append(b["real_time"])
        r["cpu"].append(b.get("cpu_ms", 0.0))
        r["faults"].append(b.get("faults", 0.0))
def spread(v):
    return "%.2f-%.2f-%.2f" % (min(v), statistics.median(v), max(v))
print("%-24s %-8s %-20s %-20s %-22s" % ("case", "", "wall ms", "cpu ms", "faults"))
for case, sides in rows.items():
    for side in ("old", "new"):
        if side in sides:
            s = sides[side]
            print("%-24s %-8s %-20s %-20s %-22s" % (case, side, spread(s["wall"]), spread(s["cpu"]),
                                                 spread(s["faults"])))
    if "old" in sides and "new" in sides:
        m = lambda k, side: statistics.median(sides[side][k])
        print("%-24s %-8s %-20.3f %-20.3f" % (case, "new/old", m("wall", "new") / m("wall", "old"),
                                             m("cpu", "new") / m("cpu", "old")))
EOF
