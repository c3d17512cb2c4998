#pragma once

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
    engine::Engine& engine_;
    int ids_[12] = {};
};

}  // namespace castaway
