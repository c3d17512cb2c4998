#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

class AI;
class Player;

// Every 10 to 30 seconds sends one NPC of its list to hunt the player, and makes any NPC that
// is hit, or that has just fired into the player or the scenery, break off and stay blind to
// the player for 5 seconds ("going into hiding").
class WaveController : public engine::Component {
public:
    static constexpr std::string_view TypeName = "WaveController";
    static void Reflect(engine::TypeBuilder<WaveController>& t);

    std::vector<engine::Ref<AI>> enemy;
    engine::Ref<Player> player;  // the scene's player marker when unset
    engine::Vec2 timeInterval{10, 30};

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // The scene's wave controller (the one made last), or null.
    static WaveController* Find(engine::Engine& engine);
    // One NPC into hiding for 5 s.
    static void HideFromPlayer(AI& enemy);
    // Every listed NPC whose object is active.
    static void HideFromPlayerAll(engine::Engine& engine);
    void HideFromPlayerBogFoot(AI& enemy) { HideFromPlayer(enemy); }
    void UnHideEnemy(AI& ai);
    engine::Routine UnHideEnemyFromPlayer(engine::Ref<AI> ai);
    engine::Routine SpawnEnemy();
    // A dying NPC leaves the list.
    void Remove(const AI& ai);
    // For the scene's actions: hide every active NPC of the list.
    void HideAll() { HideFromPlayerAll(engine()); }
    int EnemyCount() const { return static_cast<int>(enemy.size()); }
};

}  // namespace castaway
