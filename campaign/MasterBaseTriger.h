#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"

namespace castaway {

// The master's camp: the player is warned on entry about a weapon in hand and a missing
// leather piece, and a weapon held inside unmasks the disguise to the camp for 5 s at a time.
class MasterBaseTriger : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MasterBaseTriger";
    static void Reflect(engine::TypeBuilder<MasterBaseTriger>& t);

    std::vector<engine::Ref<engine::Object>> HumanMasterBase;  // the camp's tribe members

    // Whether the item in the player's hand counts as a weapon (the HUD keeps it).
    static bool isPlayerHaveWeapon(engine::Engine& engine);
    bool IsActive() const { return isActive; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    engine::Routine CoolDownHumanInMasterBase(float wait);

private:
    void SetMembersHuman(bool on);
    bool isActive = false;
};

}  // namespace castaway
