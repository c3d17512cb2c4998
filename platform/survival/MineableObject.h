#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace survival {

class EntityEventHandler;

// A tree or a rock: it takes hits from tools, gives loot to the hitter's backpack on every
// hit and drops its destruction loot as a pickup when its hit points run out. Then it is
// switched off, and comes back after m_RespawnTime seconds when that is above 0.
class MineableObject : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MineableObject";
    static void Reflect(engine::TypeBuilder<MineableObject>& t);

    std::string itemName;  // what the game calls this kind ("Tree", "Rock")
    float m_MaxHealth = 100;
    std::vector<std::string> m_Tools;  // items that can mine it; any tool when empty
    std::string m_HitLoot;             // given to the backpack on each hit
    int m_HitLootAmount = 0;
    std::string m_DestroyLoot;  // dropped as one pickup when it falls
    int m_DestroyLootAmount = 0;
    engine::Prefab m_PickupPrefab;  // the pickup for the destruction loot
    float m_RespawnTime = 0;        // 0: it stays gone

    void Awake() override;

    // One hit of `damage` with the named tool. False when it is already down or the tool
    // cannot mine it.
    bool TakeHit(float damage, const std::string& toolName, EntityEventHandler* hitter);
    bool Hit(float damage, std::string toolName) { return TakeHit(damage, toolName, nullptr); }
    bool AcceptsTool(const std::string& toolName) const;
    float Health() const { return health_; }
    bool IsDestroyed() const { return health_ <= 0; }
    // Grows back with full hit points (called later by name after a fall).
    void Regrow();

private:
    void Fall();
    float health_ = 100;
};

}  // namespace survival
