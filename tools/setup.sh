#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential g++ clang clang-format clang-tidy libclang-rt-14-dev cmake ninja-build pkg-config git
  libsqlite3-dev nlohmann-json3-dev libbullet-dev librecast-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcurl4-openssl-dev libssl-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libmeshoptimizer-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libglx-mesa0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
