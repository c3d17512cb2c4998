#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

namespace castaway {

// The second island's rules added to the survival framework: the oil cans counted at their
// pickup. Listens from creation and stops listening when it goes.
class IslandTwoFrameworkHooks {
public:
    explicit IslandTwoFrameworkHooks(engine::Engine& engine);
    ~IslandTwoFrameworkHooks();
    IslandTwoFrameworkHooks(const IslandTwoFrameworkHooks&) = delete;
    IslandTwoFrameworkHooks& operator=(const IslandTwoFrameworkHooks&) = delete;

private:
    engine::Engine& engine_;
    engine::Connection pickupListener_;
};

}  // namespace castaway
