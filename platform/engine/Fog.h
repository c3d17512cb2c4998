#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene's fog, as the game sets it (deep water closes it in). Front-ends draw it.
struct Fog {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    FogMode mode = FogMode::ExponentialSquared;
    float startDistance = 0;
    float endDistance = 300;
    static Fog& Of(Engine& engine) { return engine.Statics<Fog>(); }
};

}  // namespace engine
