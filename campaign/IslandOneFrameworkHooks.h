#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace castaway {

class GameManager;

// The first island's rules added to the survival framework: the window and attempt hooks of
// the director, the campfire-burning and mineable hooks of the zones, and the tutorial's look,
// interact, loot box, crafting category, recipe and tool hooks. Listens from creation and
// stops listening when it goes.
class IslandOneFrameworkHooks {
public:
    explicit IslandOneFrameworkHooks(engine::Engine& engine);
    ~IslandOneFrameworkHooks();
    IslandOneFrameworkHooks(const IslandOneFrameworkHooks&) = delete;
    IslandOneFrameworkHooks& operator=(const IslandOneFrameworkHooks&) = delete;

private:
    template <class List, class Fn>
    void Listen(List& list, Fn fn) {
        const int id = list.Add(std::move(fn));
        leave_.push_back([&list, id] { list.Remove(id); });
    }

    engine::Engine& engine_;
    std::vector<std::function<void()>> leave_;  // one per listener: takes it off its list
};

}  // namespace castaway
