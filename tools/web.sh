#!/usr/bin/env bash
# The browser build (WebAssembly through Debian's emscripten):
#   bash tools/web.sh setup        install what it needs and build its libraries (once)
#   bash tools/web.sh build        set up, then build the page and castaway.js into build/web/site
#   bash tools/web.sh serve [PORT] build, then serve the page on 127.0.0.1 (default port 8080)
#   bash tools/web.sh test         build, then check it: the island-1 playthrough under Node
#                                  against the desktop's store, and the page in headless Chromium
#   bash tools/web.sh bench        the figures: download size, first frame, frames per second
# (bash tools/dev.sh web and web-test run the second and fourth.)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-build}
shift || true
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${CASTAWAY_WEB_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
site=build/web/site

setup() {
  bash tools/setup.sh web
  bash tools/web/build-libs.sh
}

# The page's files, with the offline worker naming this build by what is in it.
assemble() {
  rm -rf "$site.new"
  mkdir -p "$site.new"
  cp build/web/app/web/castaway-page.{js,wasm,worker.js,data} "$site.new/"
  cp app/web/index.html app/web/manifest.webmanifest app/web/icon.svg "$site.new/"
  node tools/web/icons.mjs "$site.new"
  local files build
  files=$(cd "$site.new" && ls | sort)
  build=$(cd "$site.new" && cat $files | sha256sum | cut -c1-16)
  local list
  list=$(printf "'./', %s" "$(echo "$files" | sed "s/.*/'&'/" | paste -sd, | sed 's/,/, /g')")
  sed -e "s|@BUILD@|$build|" -e "s|@FILES@|$list|" app/web/sw.js >"$site.new/sw.js"
  rm -rf "$site"
  mv "$site.new" "$site"
  echo "web build $build in $site ($(du -sh "$site" | cut -f1))"
}

build() {
  setup
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs" --target castaway castaway_page
  assemble
}

case "$what" in
  setup) setup ;;
  build) build ;;
  serve)
    build
    exec node tools/web/serve.mjs "$site" "${1:-${PORT:-8080}}"
    ;;
  test)
    build
    bash tools/web/test.sh
    ;;
  bench)
    build
    bash tools/web/bench.sh
    ;;
  *) echo "usage: tools/web.sh setup|build|serve [PORT]|test|bench" >&2; exit 2 ;;
esac
