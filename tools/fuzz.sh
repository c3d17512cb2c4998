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
[ ${#targets[@]} -gt 0 ] || targets=(scene prefab items terrain config build_list scenario store_rows ads_settings package
  cache_entry recording navmesh_settings model)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target fuzz_all

seeds() {
  case "$1" in
    scene) ls content/scenes/*.json | grep -v '/build.json$' ;;
    prefab) ls content/prefabs/*.json ;;
    items) echo content/items.json ;;
    terrain) ls content/terrain/*.json ;;
    model) ls content/models/*.json ;;
    config) ls content/config/*.json ;;
    ads_settings) echo content/config/ads-manager.json ;;
    build_list) echo content/scenes/build.json ;;
    scenario) ls tests/scenarios/*.scn ;;
    store_rows) ;;
    package) ls content/packages/*.pkg; made package ;;
    cache_entry) made cache_entry ;;
    recording) made recording ;;
    navmesh_settings) made navmesh_settings ;;
  esac
}

# Seeds written here from the hostile cases the targets were made for.
made() {
  local dir=build/fuzz/seeds/$1
  mkdir -p "$dir"
  case "$1" in
    package)
      python3 - "$dir" <<'PY'
import hashlib, sys
def package(payload, extra=""):
    body = payload.encode()
    manifest = '{%s"name":"seed","version":1,"payloadBytes":%d,"sha256":"%s"}' % (
        extra, len(body), hashlib.sha256(body).hexdigest())
    return b"CASTAWAY-PACKAGE 1\n" + manifest.encode() + b"\n" + body
deep = 100000
cases = {
    "deep-objects.pkg": package('{"prefabs":{"Deep":' + '{"name":"a","children":[' * deep + '{"name":"b"}' + ']}' * deep + '}}'),
    "deep-field.pkg": package('{"prefabs":{"Deep":{"name":"a","components":[{"type":"Text","text":' + '[' * deep + ']' * deep + '}]}}}'),
    "deep-manifest.pkg": package('{}', '"notes":' + '[' * deep + ']' * deep + ','),
}
for name, data in cases.items():
    open(sys.argv[1] + "/" + name, "wb").write(data)
PY
      ;;
    cache_entry)
      for kind in 0 1 2 3 4; do
        printf "\\x0$kind\\x01%s" "$(head -c 200 content/packages/driftwood.pkg)" >"$dir/kind-$kind"
      done ;;
    recording)
      printf 'Note\\\\\x00\x02a\\"\nprefs set CurrentLevel int 6\n#\\' >"$dir/breaks-out" ;;
    navmesh_settings)
      printf '{"navigation": {"cellSize": 0.01, "tileSize": 1024}}\xff\xff\xff\xff\xff\xff\xff\xff' >"$dir/long-strip" ;;
  esac
  ls "$dir"/*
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
