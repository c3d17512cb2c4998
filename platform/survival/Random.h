#pragma once

#include <random>

#include "platform/engine/Engine.h"

namespace survival {

// The running game's random numbers: one seeded generator per engine, so a scenario plays
// out the same every run.
class Random {
public:
    static Random& Of(engine::Engine& engine) { return engine.Statics<Random>(); }

    // Uniform in [from, to].
    float Range(float from, float to) {
        if (!(to > from)) return from;
        return std::uniform_real_distribution<float>(from, to)(gen_);
    }
    // Uniform among from, from + 1, ..., to - 1; `from` when the range is empty.
    int Index(int from, int to) {
        if (to - from <= 1) return from;
        return std::uniform_int_distribution<int>(from, to - 1)(gen_);
    }
    void Seed(unsigned seed) { gen_.seed(seed); }

private:
    std::mt19937 gen_{20261224u};
};

}  // namespace survival
