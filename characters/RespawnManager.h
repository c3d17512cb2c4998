#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "characters/RespawnPickup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Puts back world items the player took (the hatchet above all, so that no objective can be
// lost): a fresh copy under the container, which shows again 120 s after a respawn.
class RespawnManager : public engine::Component {
public:
    static constexpr std::string_view TypeName = "RespawnManager";
    static void Reflect(engine::TypeBuilder<RespawnManager>& t);

    engine::Ref<engine::Object> HatchetPickup;
    std::vector<RespawnPickup> Pickups;

    static constexpr float kRespawnDelay = 120;

    void RespawnItem(std::string name);
    void EnableHatchet();
};

// A marker on respawned copies; it has no behaviour.
class RespawnObject : public engine::Component {
public:
    static constexpr std::string_view TypeName = "RespawnObject";
    static void Reflect(engine::TypeBuilder<RespawnObject>&) {}
};

}  // namespace castaway
