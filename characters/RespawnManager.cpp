/*
 * Answers a respawn request by name: the matching entry's prefab is cloned under the container,
 * the container goes dark, and a delayed call to EnableHatchet shows it again. Both operations are
 * also registered by name, which lets the delayed call find EnableHatchet.
 */
#include "characters/RespawnManager.h"

#include "platform/engine/Engine.h"

namespace castaway {

void RespawnManager::Reflect(engine::TypeBuilder<RespawnManager>& t) {
    t.Field("HatchetPickup", &RespawnManager::HatchetPickup)
        .Field("Pickups", &RespawnManager::Pickups)
        .Op("RespawnItem", &RespawnManager::RespawnItem)
        .Op("EnableHatchet", &RespawnManager::EnableHatchet);
}

void RespawnManager::RespawnItem(std::string name) {
    // The first entry with the name wins; a later duplicate is not reached, because the match
    // returns.
    for (const RespawnPickup& p : Pickups) {
        if (p.Name != name) continue;
        engine().log.Info("<color=orange>Respawned " + name + "</color>");
        const engine::Object* tmpl = p.Prefab.root.get();
        // An entry without a respawn point places its copy at the world origin.
        engine::Vec3 at = p.RespawnPoint ? p.RespawnPoint->Position() : engine::Vec3{};
        if (tmpl) {
            if (engine::Object* copy = engine().Clone(*tmpl, at, engine::Quat::Identity()))
                copy->SetParent(HatchetPickup.get(), true);
        } else {
            engine().log.Error("The respawn entry '" + name + "' has no prefab");
        }
        if (engine::Object* box = HatchetPickup.get()) box->SwitchOn(false);
        // Earlier schedules stay: the first one due shows every copy placed so far.
        CallLater("EnableHatchet", kRespawnDelay);
        return;
    }
    engine().log.Error(name + " Could Not Be Found");
}

// Shows the container with whatever copies it holds by then; a container that is gone is skipped.
void RespawnManager::EnableHatchet() {
    if (engine::Object* box = HatchetPickup.get()) box->SwitchOn(true);
}

}  // namespace castaway
