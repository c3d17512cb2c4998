#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace npckit {

class NPCSpawner;
class WaypointGroup;

// The behaviour of a character a spawner makes takes its settings from it. It hooks itself into
// the character's damage component (`spawnedCharacter`), where the spawner finds it.
class SpawnedCharacter {
public:
    virtual ~SpawnedCharacter() = default;
    virtual void OnSpawned(NPCSpawner& spawner) = 0;
};

// Makes characters of `npcPrefab` at its own place, up to `maxNpcs` living at once: one at
// the start (when `spawnOnStart`), more when Spawn is called. Each one learns the spawner,
// its waypoint group and whether it hunts the player.
class NPCSpawner : public engine::Component {
public:
    static constexpr std::string_view TypeName = "NPCSpawner";
    static void Reflect(engine::TypeBuilder<NPCSpawner>& t);

    engine::Prefab npcPrefab;
    engine::Ref<WaypointGroup> waypointGroup;
    bool huntPlayer = false;
    int maxNpcs = 1;
    bool spawnOnStart = true;

    void Start() override;
    // The new character, or null at the limit or without a template.
    engine::Object* Spawn();
    void SpawnOne() { Spawn(); }
    // A character that died leaves the count.
    void Unregister(engine::Object* npc);
    int LiveCount() const;

private:
    std::vector<engine::Ref<engine::Object>> spawned_;
};

}  // namespace npckit
