#!/usr/bin/env bash
# Builds the fuzz targets (one per loader) and runs each for SECONDS (default 5), seeded from
# content/ and the scenario files. What a run finds goes to build/fuzz/corpus/<target>/; a
# crash leaves its input in build/fuzz/findings/ and the script fails.
#   bash tools/fuzz.sh [--preset NAME] [SECONDS] [TARGET...]
# The preset is fuzz (the targets alone, optimised) unless another instrumented one is named:
# CI uses the targets of its sanitize build.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=fuzz
if [ "${1:-}" = --preset ]; then
  preset=$2
  shift 2
fi
seconds=${1:-5}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene prefab items terrain config build_list scenario store_rows ads_settings)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target fuzz_all

seeds() {
  case "$1" in
    scene) ls content/scenes/*.json | grep -v '/build.json$' ;;
    prefab) ls content/prefabs/*.json ;;
    items) echo content/items.json ;;
    terrain) ls content/terrain/*.json ;;
    config) ls content/config/*.json ;;
    ads_settings) echo content/config/ads-manager.json ;;
    build_list) echo content/scenes/build.json ;;
    scenario) ls tests/scenarios/*.scn ;;
    store_rows) ;;
  esac
}

mkdir -p build/fuzz/findings
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  for f in $(seeds "$t"); do cp -n "$f" "$corpus/" 2>/dev/null || true; done
  echo "fuzz_$t: ${seconds}s"
  "build/$preset/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="build/fuzz/findings/$t-" -print_final_stats=0 "$corpus" 2>"build/fuzz/$t.log" ||
    { tail -40 "build/fuzz/$t.log"; echo "fuzz_$t found a failure: see build/fuzz/findings/" >&2; exit 1; }
done
