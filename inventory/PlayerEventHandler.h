#pragma once

#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/survival/PlayerHub.h"

namespace engine {
class Engine;
}

namespace castaway {

// The local player's hub: the framework's player hub (every value, request, activity and
// message the player's components talk through), found as the scene's local player.
class PlayerEventHandler : public survival::PlayerHub {
public:
    static constexpr std::string_view TypeName = "PlayerEventHandler";
    static void Reflect(engine::TypeBuilder<PlayerEventHandler>& t);

    // The local player of the running scene (the object tagged "Player" first), cached;
    // null when there is none.
    static PlayerEventHandler* Find(engine::Engine& engine);

    void Awake() override;
};

}  // namespace castaway
