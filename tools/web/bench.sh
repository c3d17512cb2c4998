#!/usr/bin/env bash
# The browser build's figures beside the desktop's on this machine (bash tools/web.sh bench
# builds first): the compressed download, the first frame on loopback, frames per second on
# the first island in headless Chromium with software GL and in the desktop window (Mesa's
# software renderer, hidden, so not held to a display's refresh), and memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
site=build/web/site

total=0
for f in "$site"/*; do
  size=$(gzip -9 -c "$f" | wc -c)
  total=$((total + size))
  printf '  %-26s %9d bytes, %9d gzip -9\n' "$(basename "$f")" "$(stat -c %s "$f")" "$size"
done
echo "download: $((total / 1024)) KiB compressed (gzip -9), $(du -sk "$site" | cut -f1) KiB as served"

bash tools/web/test.sh >/dev/null 2>&1 || true # makes sure playwright-core is installed
CASTAWAY_WEB_NODE_MODULES=$PWD/build/web-node/node_modules node tools/web/browser-bench.mjs "$site"

# The desktop window on the same island, as fast as it draws: 660 frames less 60, so the
# start-up and the scene load count for nothing.
cmake --build --preset default --target castaway >/dev/null
scenario=$(mktemp --suffix=.scn)
trap 'rm -f "$scenario" "$scenario.rss"' EXIT
printf 'load island-1\nwait 15\n' >"$scenario"
window() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$scenario.rss" bash tests/app/window/with-display.sh build/default/app/castaway \
    window --hidden --mute --scenario "$scenario" --frames "$1" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
short=$(window 60)
long=$(window 660)
awk -v s="$short" -v l="$long" -v rss="$(cat "$scenario.rss")" \
  'BEGIN { printf "desktop window: %.1f fps on island-1 (Mesa software GL, hidden), %d MiB resident at most\n", 600 / (l - s), rss / 1024 }'
