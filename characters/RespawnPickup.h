#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StructFields.h"
#include "platform/survival/ItemPickup.h"

namespace castaway {

// One item that comes back after the player takes it; in scene data an object with these
// fields by name.
struct RespawnPickup {
    static constexpr std::string_view TypeName = "respawn pickup";
    static void Reflect(engine::StructBuilder<RespawnPickup>& s) {
        s.Field("Name", &RespawnPickup::Name)
            .Field("Prefab", &RespawnPickup::Prefab)
            .Field("Delay", &RespawnPickup::Delay)
            .Field("RespawnPoint", &RespawnPickup::RespawnPoint)
            .Field("itemPickup", &RespawnPickup::itemPickup);
    }
    static std::string Text(const RespawnPickup& v) { return v.Name; }

    std::string Name;       // the key it is asked for by
    engine::Prefab Prefab;  // the pickup to create
    float Delay = 0;        // kept with the entry; the respawn waits its own time
    engine::Ref<engine::Object> RespawnPoint;
    engine::Ref<survival::ItemPickup> itemPickup;
};

}  // namespace castaway
