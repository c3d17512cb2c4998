#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace engine {

// Every component of type T among the engine's objects, on or off, in FindAllOfType's order:
// found once and kept until a component of T (or of no registered type, which may be a T)
// joins or the engine's structure changes. For types that are asked for every frame or by
// name often, where a walk over every object each time grows with the scene. A subclass
// registered under a name of its own joins unseen: only for types that have none.
template <class T>
const std::vector<Ref<T>>& KeptAllOfType(Engine& engine) {
    struct Kept {
        std::array<std::uint64_t, 3> seen{~std::uint64_t{0}, 0, 0};
        std::vector<Ref<T>> all;
    };
    auto& kept = engine.Statics<Kept>();
    const std::array<std::uint64_t, 3> now{engine.structureVersion(),
                                           engine.joinedOfType(engine.registry.Find(T::TypeName)),
                                           engine.joinedOfType(nullptr)};
    if (kept.seen != now) {
        kept.all.clear();
        for (T* c : engine.template FindAllOfType<T>(true)) kept.all.emplace_back(c);
        kept.seen = now;
    }
    return kept.all;
}

}  // namespace engine
