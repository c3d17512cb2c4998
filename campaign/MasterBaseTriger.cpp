/*
 * Guards the master's camp in two ways. Entering only brings up warnings, while staying inside
 * with a weapon in hand marks the camp's members as not human for a while. The isActive flag joins
 * the stay handler to the timed routine that restores them, so one spell runs at a time.
 */
#include "campaign/MasterBaseTriger.h"

#include "campaign/ManagerIsland2.h"
#include "inventory/ControllEnableDisable.h"
#include "inventory/Slot.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/survival/EntityDetection.h"

namespace castaway {

void MasterBaseTriger::Reflect(engine::TypeBuilder<MasterBaseTriger>& t) {
    t.Field("HumanMasterBase", &MasterBaseTriger::HumanMasterBase)
        .Op("CoolDownHumanInMasterBase", &MasterBaseTriger::CoolDownHumanInMasterBase);
}

bool MasterBaseTriger::isPlayerHaveWeapon(engine::Engine& engine) {
    return ControllEnableDisable::isPlayerHaveWeapon(engine);
}

void MasterBaseTriger::Awake() {
    isActive = false;
    ControllEnableDisable::ClearPlayerWeapon(engine());
}

void MasterBaseTriger::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Player") return;
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    if (!d) return;
    // Both warnings wait as long, so the clothes one, asked for last, is the one left up.
    if (isPlayerHaveWeapon(engine()))
        d->MessagePopUp(3, 1, "before entering into tribe master camp, hide all your weapon.", true);
    if (!Slot::LeatherSetWorn(engine()))
        d->MessagePopUp(3, 1, "Craft and wear leather cloth before entering to master base camp, tribe w",
                        true);
}

// Repeated calls while the player stays inside are expected, and isActive blocks them during a
// running spell; otherwise each would start another routine. A weapon still in hand after the 5 s
// starts a new spell.
void MasterBaseTriger::OnTriggerStay(engine::Collider& other) {
    if (other.object().tag != "Player" || isActive || !isPlayerHaveWeapon(engine())) return;
    isActive = true;
    SetMembersHuman(false);
    StartRoutine(CoolDownHumanInMasterBase(5), "CoolDownHumanInMasterBase");
}

void MasterBaseTriger::SetMembersHuman(bool on) {
    for (auto& member : HumanMasterBase)
        if (member)
            if (auto* eyes = member->GetBelow<survival::EntityDetection>(true)) eyes->isHuman = on;
}

// Members are restored before isActive is cleared, so a new spell cannot begin on half-restored
// ones.
engine::Routine MasterBaseTriger::CoolDownHumanInMasterBase(float wait) {
    co_await engine::Wait{wait};
    SetMembersHuman(true);
    isActive = false;
}

}  // namespace castaway
