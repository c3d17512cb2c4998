#!/usr/bin/env bash
# The browser build's checks (bash tools/web.sh test builds first):
#  - castaway.js under Node plays the first island through and ends in the same store, key for
#    key, as the desktop build; it builds the same content package, byte for byte;
#  - the page in Debian's headless Chromium (tools/web/browser-test.mjs).
# Closes on "web: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

passed=0
failed=0
result() {
  if [ "$2" = 0 ]; then
    passed=$((passed + 1))
    echo "ok   $1"
  else
    failed=$((failed + 1))
    echo "FAIL $1"
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The desktop program to compare with: CASTAWAY_NATIVE (bash tools/dev.sh test names the
# sanitizers' build its suite has just used), else the optimised one, brought up to date here.
native=${CASTAWAY_NATIVE:-}
if [ -z "$native" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "${CASTAWAY_WEB_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}" --target castaway >/dev/null
  native=build/default/app/castaway
fi
# Node's own fetch would take over emscripten's file loading.
web=(node --no-experimental-fetch build/web/app/castaway.js)

mkdir -p "$work/native" "$work/web"
"$native" --store "$work/native/prefs.db" script tests/scenarios/island-1-playthrough.scn >"$work/native.out" 2>&1 || true
"$native" --store "$work/native/prefs.db" prefs dump >"$work/native.prefs"
status=0
"${web[@]}" --store "$work/web/prefs.db" script tests/scenarios/island-1-playthrough.scn >"$work/web.out" 2>&1 || status=$?
tail -1 "$work/web.out"
[ "$status" = 0 ] || tail -20 "$work/web.out"
result "the island-1 playthrough passes under Node" "$status"
"${web[@]}" --store "$work/web/prefs.db" prefs dump >"$work/web.prefs" 2>&1 || true
same=0
diff "$work/native.prefs" "$work/web.prefs" >"$work/prefs.diff" || same=1
[ "$same" = 0 ] || head -20 "$work/prefs.diff"
[ -s "$work/native.prefs" ] || same=1
result "its store matches the desktop's key for key ($(wc -l <"$work/native.prefs") keys)" "$same"

"$native" pack content/package-sources/driftwood "$work/native.pkg" driftwood 1 >/dev/null
status=0
"${web[@]}" pack content/package-sources/driftwood "$work/web.pkg" driftwood 1 >/dev/null 2>&1 || status=$?
[ "$status" = 0 ] && cmp -s "$work/native.pkg" "$work/web.pkg" || status=1
result "a content package built under Node is the desktop's, byte for byte (SHA-256 included)" "$status"

# The page: playwright-core from the npm registry drives the machine's own Chromium.
modules=build/web-node
if [ ! -d "$modules/node_modules/playwright-core" ] || ! cmp -s tools/web/package-lock.json "$modules/package-lock.json"; then
  mkdir -p "$modules"
  cp tools/web/package.json tools/web/package-lock.json "$modules/"
  (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
status=0
CASTAWAY_WEB_NODE_MODULES=$PWD/$modules/node_modules node tools/web/browser-test.mjs build/web/site "${CASTAWAY_WEB_SHOTS:-}" || status=$?
result "the page in headless Chromium" "$status"

echo "web: $passed passed, $failed failed"
[ "$failed" = 0 ]
