#pragma once

#include "platform/engine/Engine.h"

namespace engine {

// What the running front-end tells of its screen. Headless runs keep the desktop default.
struct Screen {
    float dpi = 96;
    static Screen& Of(Engine& engine) { return engine.Statics<Screen>(); }
};

}  // namespace engine
