#pragma once

#include <vector>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace castaway {

// What every front-end counts as a panel on screen: an active direct child of an enabled
// canvas, not faded out by its canvas group, not a closed GUI window, and not the crafting
// menu while the inventory is closed. In the order they are drawn: lower sorting orders first.
std::vector<engine::Object*> PanelsOnScreen(engine::Engine& engine);

// A panel that takes every press while it shows (its canvas group blocks them).
bool IsOverlayPanel(const engine::Object& panel);

// The widgets a player can press, in the order the panels show them: enabled buttons and
// toggles that are visible, interactable and not covered. The console numbers them from 1.
std::vector<engine::Object*> PressableWidgets(engine::Engine& engine);

}  // namespace castaway
