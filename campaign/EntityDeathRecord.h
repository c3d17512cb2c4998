#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"

namespace castaway {

// What the second island adds to an NPC's death: a remembered death (the guards the chain
// counts stay dead across relaunches), the guard pair that moves the chain on, and the master's
// camp, whose members may not be killed.
class EntityDeathRecord : public engine::Component {
public:
    static constexpr std::string_view TypeName = "EntityDeathRecord";
    static void Reflect(engine::TypeBuilder<EntityDeathRecord>& t);

    std::string objName;       // this entity's key
    std::string otherObjName;  // its partner's key
    bool isOneTimeEnable = false;
    bool isShipAreaGuard = false;
    bool isMasterColonyMember = false;
    int masterColoneyMemberId = 0;  // 0 the master, 1 another member of his camp

    EntityDeathRecord() = default;
    EntityDeathRecord(const EntityDeathRecord& o);
    ~EntityDeathRecord() override;

    void Awake() override;
    void OnDestroy() override;
    // The game's steps of a death, after the kit's own.
    void Died();

private:
    engine::Connection deathListener_;
};

}  // namespace castaway
