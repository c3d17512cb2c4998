#!/usr/bin/env bash
# The window benchmark of this tree beside the same benchmark built from another revision
# (default main), one after the other in one run, on the same display and machine:
#   bash bench/window/compare.sh [REVISION] [BENCHMARK FILTER]
# The other revision is exported to build/compare/ and built there with the default preset;
# its renderer may predate the counters, so it reports the frame time only.
set -euo pipefail
cd "$(dirname "$0")/../.."
rev=${1:-main}
filter=${2:-.}
other=build/compare/$(echo "$rev" | tr '/' '-')
# Exported again only when the revision moved, so a second run builds nothing.
stamp=$(git rev-parse "$rev")
if [ "$(cat "$other/.revision" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$other/bench" "$other/app" "$other/platform" "$other/content"
  mkdir -p "$other"
  git archive "$rev" | tar -x -C "$other"
  echo "$stamp" >"$other/.revision"
fi
cp bench/window/window_bench.cpp bench/window/*.scn "$other/bench/window/"
(cd "$other" && cmake --preset default -DCMAKE_CXX_FLAGS=-DCASTAWAY_BENCH_FRAME_ONLY >/dev/null &&
  cmake --build --preset default -j 4 --target castaway_window_bench >/dev/null)
cmake --build --preset default -j 4 --target castaway_window_bench >/dev/null
run() {
  bash tests/app/window/with-display.sh "$1" --benchmark_filter="$filter" \
    --benchmark_counters_tabular=true 2>/dev/null
}
echo "== $rev"
run "$other/build/default/bench/castaway_window_bench"
echo "== this tree ($(git rev-parse --short HEAD)$(git diff --quiet || echo ', with changes'))"
run build/default/bench/castaway_window_bench
