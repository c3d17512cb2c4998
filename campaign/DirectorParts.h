#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

// What the two island directors share: the cached instance, the objective panel's filling and
// two small object helpers.
namespace castaway::director {

using Objects = std::vector<engine::Ref<engine::Object>>;

inline engine::Object* At(const Objects& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

inline void Switch(engine::Object* o, bool on) {
    if (o) o->SwitchOn(on);
}

// The scene's director of type D, found on first use and cached in the engine's statics.
template <class D>
struct Cache {
    engine::Ref<D> instance;
};
template <class D>
D* Find(engine::Engine& e) {
    auto& c = e.Statics<Cache<D>>();
    if (!c.instance) c.instance = e.FindOfType<D>();
    return c.instance.get();
}
template <class D>
D* Find() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? Find<D>(*e) : nullptr;
}
// A director going away leaves the cache only when it was the cached one.
template <class D>
void Forget(engine::Engine& e, const D* director) {
    auto& c = e.Statics<Cache<D>>();
    if (c.instance.get() == director) c.instance = nullptr;
}

// Heading, icon, the three lines, and the markers: done markers come on and to-do markers go,
// never back, so the panel only moves forward.
template <class D>
void FillObjective(D& d, int iconIndex, const std::string& heading, int totalComplete,
                   const std::string& objective_1, const std::string& objective_2,
                   const std::string& objective_3) {
    if (d.ObjectiveHeading) d.ObjectiveHeading->text = heading;
    if (d.objectiveCurrentIcon && iconIndex >= 0 &&
        static_cast<std::size_t>(iconIndex) < d.objectiveImage.size())
        d.objectiveCurrentIcon->sprite = d.objectiveImage[static_cast<std::size_t>(iconIndex)];
    const std::string* lines[] = {&objective_1, &objective_2, &objective_3};
    for (std::size_t i = 0; i < 3 && i < d.objectiveTxt.size(); ++i)
        if (d.objectiveTxt[i]) d.objectiveTxt[i]->text = *lines[i];
    for (int i = 0; i < totalComplete; ++i) Switch(At(d.ObjectiveCompleted, i), true);
    for (int j = 0; j <= totalComplete; ++j) Switch(At(d.ObjectiveRemaining, j), false);
}

}  // namespace castaway::director
