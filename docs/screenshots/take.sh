#!/usr/bin/env bash
# Takes the README's pictures again: bash docs/screenshots/take.sh [SHOT...] (after a build).
# Each starts from an empty store, as every scenario does.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The menu and the interface.
shots=(menu test-island inventory island-1 island-2 island-2-sailing-home)
# The islands as a player sees them.
shots+=(crash-site supply-box chopping-a-tree campfire-at-night the-monster the-hut the-raft-scene
  island-2-beach a-guard-at-10-m the-village the-masters-camp the-mechanic)
[ $# -gt 0 ] && shots=("$@")
for shot in "${shots[@]}"; do
  bash tests/app/window/with-display.sh build/default/app/castaway window --hidden --mute \
    --scenario "docs/screenshots/$shot.scn" --frames 3 --screenshot "docs/screenshots/$shot.png"
done
