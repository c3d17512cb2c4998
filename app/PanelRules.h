#pragma once

#include <vector>

namespace engine {
class Canvas;
class Engine;
class Object;
}  // namespace engine

namespace castaway {

// What every front-end counts as a panel on screen: an active direct child of an enabled
// canvas, not faded out by its canvas group, not a closed GUI window, and not the crafting
// menu while the inventory is closed. In the order they are drawn: lower sorting orders first.
std::vector<engine::Object*> PanelsOnScreen(engine::Engine& engine);

// The panels of one canvas: its direct children, but not those that are canvases of their own
// (drawn at their own sorting order). A canvas inside another that is itself a popup (it
// carries a canvas group, like the continue offer) is one panel; otherwise its children are.
std::vector<engine::Object*> PanelsOf(engine::Canvas& canvas);

// A panel that takes every press while it shows (its canvas group blocks them).
bool IsOverlayPanel(const engine::Object& panel);

// The widgets a player can press, in the order the panels show them: enabled buttons and
// toggles that are visible, interactable and not covered. The console numbers them from 1.
std::vector<engine::Object*> PressableWidgets(engine::Engine& engine);

// Those of one panel.
std::vector<engine::Object*> PressableWidgetsOf(engine::Object& panel);

// The same with the greyed-out ones (not interactable for now) among them.
std::vector<engine::Object*> UncoveredWidgets(engine::Engine& engine);

}  // namespace castaway
