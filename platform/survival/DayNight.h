#pragma once

#include <functional>

#include "platform/engine/Engine.h"

namespace survival {

// The framework's time of day has the states Day = 0 and Night = 1.
enum class DayState { Day = 0, Night = 1 };

// Where the creature pieces read the time of day: the scene's time-of-day component sets
// `state` when it starts. Without one it is always day.
struct DayNight {
    std::function<DayState()> state;

    static DayNight& Of(engine::Engine& engine) { return engine.Statics<DayNight>(); }
    DayState Now() const { return state ? state() : DayState::Day; }
};

}  // namespace survival
