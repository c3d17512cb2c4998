/*
 * Clones characters from a prefab and caps how many live at once. Spawn counts the living, makes
 * and records the clone, then hands itself over through CharacterDamage, whose Die later calls
 * Unregister.
 */
#include "platform/npckit/NPCSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/npckit/CharacterDamage.h"
#include "platform/npckit/WaypointGroup.h"

namespace npckit {

void NPCSpawner::Reflect(engine::TypeBuilder<NPCSpawner>& t) {
    t.Field("npcPrefab", &NPCSpawner::npcPrefab)
        .Field("waypointGroup", &NPCSpawner::waypointGroup)
        .Field("huntPlayer", &NPCSpawner::huntPlayer)
        .Field("maxNpcs", &NPCSpawner::maxNpcs)
        .Field("spawnOnStart", &NPCSpawner::spawnOnStart)
        .Op("Spawn", &NPCSpawner::SpawnOne)
        .Op("LiveCount", &NPCSpawner::LiveCount);
}

void NPCSpawner::Start() {
    if (spawnOnStart) Spawn();
}

int NPCSpawner::LiveCount() const {
    int n = 0;
    // A character awaiting destruction no longer counts, so its replacement can be spawned without
    // waiting for it to go.
    for (auto& r : spawned_)
        if (r && !r->destroyPending()) ++n;
    return n;
}

engine::Object* NPCSpawner::Spawn() {
    engine::Object* tmpl = npcPrefab.root.get();
    if (!tmpl || LiveCount() >= maxNpcs) return nullptr;
    std::erase_if(spawned_, [](const engine::Ref<engine::Object>& r) { return !r; });
    engine::Object* npc = engine().Clone(*tmpl, object().Position(), object().Rotation());
    if (!npc) return nullptr;
    // The clone is recorded and its spawner set before OnSpawned, so the callback already finds
    // both in place.
    spawned_.emplace_back(npc);
    if (auto* damage = npc->Get<CharacterDamage>()) {
        damage->spawner = this;
        if (SpawnedCharacter* told = damage->spawnedCharacter) told->OnSpawned(*this);
    }
    return npc;
}

void NPCSpawner::Unregister(engine::Object* npc) {
    // References that have gone empty are swept out in passing.
    std::erase_if(spawned_, [npc](const engine::Ref<engine::Object>& r) { return !r || r.get() == npc; });
}

}  // namespace npckit
