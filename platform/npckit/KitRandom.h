#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/Engine.h"

namespace npckit {

// The random numbers of NPCs: one generator per engine with a fixed seed, so that two runs
// of the same scenario give the same shots, pauses and choices.
struct KitRandom {
    std::mt19937 generator{20261224u};

    static KitRandom& Of(engine::Engine& engine) { return engine.Statics<KitRandom>(); }
    // Uniform in [lo, hi].
    float Range(float lo, float hi) {
        if (!(hi > lo)) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(generator);
    }
    // Uniform in [0, count), 0 for an empty range.
    int Index(int count) {
        if (count <= 1) return 0;
        return std::uniform_int_distribution<int>(0, count - 1)(generator);
    }
    float Value() { return Range(0, 1); }
};

}  // namespace npckit
