#!/usr/bin/env bash
# Takes the README's pictures again: bash docs/screenshots/take.sh (after a build). Each starts
# from an empty store, as every scenario does.
set -euo pipefail
cd "$(dirname "$0")/../.."
for shot in menu test-island inventory island-1 island-2 island-2-sailing-home; do
  bash tests/app/window/with-display.sh build/default/app/castaway window --hidden --mute \
    --scenario "docs/screenshots/$shot.scn" --frames 3 --screenshot "docs/screenshots/$shot.png"
done
