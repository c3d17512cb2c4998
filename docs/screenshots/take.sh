#!/usr/bin/env bash
# Takes the README's pictures again: bash docs/screenshots/take.sh [SHOT...] (after a build).
# Each starts from an empty store, as every scenario does. A shot named ui-NAME is also taken in
# the touch mode at a phone's size, as touch-NAME.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The menu and the interface.
shots=(menu test-island inventory island-1 island-2 island-2-sailing-home)
# The islands as a player sees them.
shots+=(crash-site supply-box chopping-a-tree campfire-at-night the-monster the-hut the-raft-scene
  island-2-beach a-guard-at-10-m the-village the-masters-camp the-mechanic)
# The game's own screens.
for screen in consent menu loading hud popup inventory crafting dialogue pause settings complete; do
  shots+=("ui-$screen")
done
[ $# -gt 0 ] && shots=("$@")
shoot() {
  bash tests/app/window/with-display.sh build/default/app/castaway window --hidden --mute \
    --scenario "docs/screenshots/$1.scn" --frames 10 --screenshot "docs/screenshots/$2.png" "${@:3}"
}
for shot in "${shots[@]}"; do
  shoot "$shot" "$shot"
  if [[ $shot == ui-* ]]; then shoot "$shot" "touch-${shot#ui-}" --touch --size 2400x1080; fi
done
