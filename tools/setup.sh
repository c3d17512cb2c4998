#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need. Safe to run again:
# it only calls apt-get when something is missing.
#   bash tools/setup.sh        the desktop build and its tests
#   bash tools/setup.sh web    also the browser build: emscripten, Node, Chromium for its tests,
#                              and the source packages of the libraries it builds (a deb-src
#                              line for this machine's own Debian release is added once)
set -euo pipefail

packages=(
  build-essential g++ clang clang-format clang-tidy libclang-rt-14-dev cmake ninja-build pkg-config git
  libsqlite3-dev nlohmann-json3-dev libbullet-dev librecast-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcurl4-openssl-dev libssl-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libmeshoptimizer-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libglx-mesa0
)

if [ "${1:-}" = web ]; then
  # tcl generates SQLite's single-file source; dpkg-dev unpacks source packages.
  packages+=(emscripten node-acorn nodejs dpkg-dev tcl chromium time)
  # A machine whose Node came with its own npm keeps it.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# The web build's libraries come from Debian's source packages: the same sources this machine
# installs from, as deb-src lines (written once, beside the machine's own lists).
add_source_lines() {
  local list=/etc/apt/sources.list.d/castaway-web-src.sources
  [ -f "$list" ] && return 1
  local from=()
  [ -f /etc/apt/sources.list.d/debian.sources ] && from+=(/etc/apt/sources.list.d/debian.sources)
  if [ ${#from[@]} -gt 0 ]; then
    sed -n '/^Types:/{s/^Types:.*/Types: deb-src/};p' "${from[@]}" | "${as_root[@]}" tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/castaway-web-src.list >/dev/null
    "${as_root[@]}" touch "$list"
  fi
  return 0
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sources_added=false
if [ "${1:-}" = web ] && add_source_lines; then sources_added=true; fi

if [ ${#missing[@]} -eq 0 ] && [ "$sources_added" = false ]; then
  exit 0
fi

"${as_root[@]}" apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
