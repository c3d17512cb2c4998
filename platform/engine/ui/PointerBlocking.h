#pragma once

namespace engine {

class Object;

// Which presses reach a widget. A panel (a direct child of a canvas) that carries a
// CanvasGroup with blocksRaycasts covers the whole screen: while it is active, nothing drawn
// below it takes a press, i.e. the panels before it in the same canvas and every canvas
// drawn under its own (lower sorting order, or the same order and earlier in the scene). A
// CanvasGroup with blocksRaycasts off lets presses through its widgets.

// The active panel that covers `widget`, or null when nothing does.
const Object* CoveringPanel(const Object& widget);

// True when a press on the widget can reach it: nothing covers it (no panel, and nothing the
// application says covers the whole screen) and no enclosing canvas group lets presses through.
bool ReachesPointer(const Object& widget);

}  // namespace engine
