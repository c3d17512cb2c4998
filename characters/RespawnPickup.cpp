/*
 * Reads one respawn entry from scene data by walking the keys of its JSON object and handing each
 * value to the codec of the matching field. The first failure ends the read.
 */
#include "characters/RespawnPickup.h"

#include <nlohmann/json.hpp>

bool engine::FieldCodec<castaway::RespawnPickup>::Read(castaway::RespawnPickup& v, const nlohmann::json& j,
                                                       LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail(
            "expected a respawn pickup {\"Name\", \"Prefab\", \"Delay\", \"RespawnPoint\", \"itemPickup\"}, "
            "found " +
            JsonText(j));
        return false;
    }
    // A key that is absent leaves its field as it was, so {"Name": "axe"} keeps Delay at its
    // default of 0 in a fresh entry.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Key names are case-sensitive. The last arm reports the unknown key and yields false
        // through the comma operator.
        bool ok = key == "Name"     ? FieldCodec<std::string>::Read(v.Name, *it, ctx)
                  : key == "Prefab" ? FieldCodec<engine::Prefab>::Read(v.Prefab, *it, ctx)
                  : key == "Delay"  ? FieldCodec<float>::Read(v.Delay, *it, ctx)
                  : key == "RespawnPoint"
                      ? FieldCodec<engine::Ref<engine::Object>>::Read(v.RespawnPoint, *it, ctx)
                  : key == "itemPickup"
                      ? FieldCodec<engine::Ref<survival::ItemPickup>>::Read(v.itemPickup, *it, ctx)
                      : (ctx.Fail("unknown field \"" + key + "\" of a respawn pickup"), false);
        if (!ok) return false;
    }
    return true;
}
