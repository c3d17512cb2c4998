#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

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
    template <class Hook, class Fn>
    void Listen(Hook& hook, Fn fn) {
        connections_.push_back(hook.Connect(std::move(fn)));
    }

    engine::Engine& engine_;
    std::vector<engine::Connection> connections_;  // one per listener: leaves its hook when it goes
};

}  // namespace castaway
