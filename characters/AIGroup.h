#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"

namespace survival {
class EntityEventHandler;
}

namespace castaway {

enum class SpawnMode { AtNight = 0, AtDaytime = 1, AllDay = 2 };

// Spawns up to `m_MaxCount` creatures around its point by night, by day or always, refills the
// group while the player looks away, and clears day or night creatures when the time of day
// turns against them.
class AIGroup : public engine::Component {
public:
    static constexpr std::string_view TypeName = "AIGroup";
    static void Reflect(engine::TypeBuilder<AIGroup>& t);

    engine::Color m_GroupColor;
    bool m_EnableSpawning = true;
    bool m_MakeAgentsChildren = true;
    std::vector<engine::Prefab> m_Prefabs;
    float m_GroupRadius = 10;
    int m_MaxCount = 3;
    int m_SpawnMode = static_cast<int>(SpawnMode::AtNight);
    float m_SpawnInterval = 30;
    std::vector<engine::Ref<engine::Object>> DayAnimalPool;
    std::vector<engine::Ref<engine::Object>> NightAnimalPool;
    float m_LastUpdateTime = 0;
    std::vector<engine::Vec3> m_SpawnPoints;
    std::vector<engine::Ref<survival::EntityEventHandler>> m_AliveAgents;
    engine::Ref<engine::Object> m_Player;

    void Start() override;
    void Update() override;
    void TrySpawn();
    void On_AgentDeath(survival::EntityEventHandler& agent);
    int AliveCount() const;

private:
    bool Allowed() const;

    std::vector<engine::Connection> deathListeners_;  // one per agent it counts
};

}  // namespace castaway
