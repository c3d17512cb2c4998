#pragma once

#include "platform/engine/Math.h"

namespace engine {
class Object;
}

namespace survival {

// What a front-end (or a scenario command) tells the GUI about a press, a drag or a release:
// where the pointer is, what object lies under it, and whether the split key is held.
struct PointerEventData {
    engine::Vec2 position;
    engine::Object* hovered = nullptr;
    bool splitKeyHeld = false;
};

// A selection change: the object under the pointer at that moment (none on a touch screen
// when no finger is down).
struct SelectionEventData {
    engine::Object* hovered = nullptr;
};

}  // namespace survival
