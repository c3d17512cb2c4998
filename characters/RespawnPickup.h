#pragma once

#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/survival/ItemPickup.h"

namespace castaway {

// One item that comes back after the player takes it.
struct RespawnPickup {
    std::string Name;       // the key it is asked for by
    engine::Prefab Prefab;  // the pickup to create
    float Delay = 0;        // kept with the entry; the respawn waits its own time
    engine::Ref<engine::Object> RespawnPoint;
    engine::Ref<survival::ItemPickup> itemPickup;
};

}  // namespace castaway

// In scene data an entry is an object with those fields by name.
template <>
struct engine::FieldCodec<castaway::RespawnPickup> {
    static std::string Name() { return "respawn pickup"; }
    static bool Read(castaway::RespawnPickup& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const castaway::RespawnPickup& v) { return v.Name; }
    static bool Parse(castaway::RespawnPickup&, std::string_view, std::string& err) {
        err = "a respawn pickup cannot be set from a text";
        return false;
    }
    static void Remap(castaway::RespawnPickup& v, const RemapFn& map) {
        FieldCodec<engine::Ref<engine::Object>>::Remap(v.RespawnPoint, map);
        FieldCodec<engine::Ref<survival::ItemPickup>>::Remap(v.itemPickup, map);
    }
};
