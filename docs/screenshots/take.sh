#!/usr/bin/env bash
# Takes the README's pictures again: bash docs/screenshots/take.sh (after a build). Each starts
# from an empty store, as every scenario does. The world views first, then the game's screens in
# the window and, at a phone's size, in the touch mode.
set -euo pipefail
cd "$(dirname "$0")/../.."
shoot() {
  bash tests/app/window/with-display.sh build/default/app/castaway window --hidden --mute \
    --scenario "docs/screenshots/$1.scn" --frames 10 --screenshot "docs/screenshots/$2.png" "${@:3}"
}
for shot in menu test-island inventory island-1 island-2 island-2-sailing-home; do
  shoot "$shot" "$shot"
done
for shot in consent menu loading hud popup inventory crafting dialogue pause settings complete; do
  shoot "ui-$shot" "ui-$shot"
  shoot "ui-$shot" "touch-$shot" --touch --size 2400x1080
done
