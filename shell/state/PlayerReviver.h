#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/InstanceCache.h"

namespace castaway {

// What a "continue" reward does to the game: end the continue offer and respawn the player.
// Implemented by the characters' PlayerDeathHandler while it lives.
class PlayerReviver : public engine::Component {
public:
    virtual void GrantContinue() = 0;

    // The live death handler; null when there is none.
    static PlayerReviver* Find(engine::Engine& engine) {
        return engine::InstanceCache<PlayerReviver>::Find(engine);
    }
};

}  // namespace castaway
