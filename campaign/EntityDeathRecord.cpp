/*
 * Reacts to the death of the entity it sits on, using prefs keyed by the entity's name as memory.
 * Awake either switches off an entity already recorded as dead or subscribes to its hub, and the
 * hub's signal later leads to Died. Two entities that name each other form a pair: the second
 * death finds the first one's record and advances the island's chain.
 */
#include "campaign/EntityDeathRecord.h"

#include "campaign/ManagerIsland2.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Engine.h"
#include "platform/survival/EntityEventHandler.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void EntityDeathRecord::Reflect(engine::TypeBuilder<EntityDeathRecord>& t) {
    t.Field("objName", &EntityDeathRecord::objName)
        .Field("otherObjName", &EntityDeathRecord::otherObjName)
        .Field("isOneTimeEnable", &EntityDeathRecord::isOneTimeEnable)
        .Field("isShipAreaGuard", &EntityDeathRecord::isShipAreaGuard)
        .Field("isMasterColonyMember", &EntityDeathRecord::isMasterColonyMember)
        .Field("masterColoneyMemberId", &EntityDeathRecord::masterColoneyMemberId);
}

// Copies the settings but not the connection; a copy subscribes to its own hub in Awake.
EntityDeathRecord::EntityDeathRecord(const EntityDeathRecord& o)
    : engine::Component(o),
      objName(o.objName),
      otherObjName(o.otherObjName),
      isOneTimeEnable(o.isOneTimeEnable),
      isShipAreaGuard(o.isShipAreaGuard),
      isMasterColonyMember(o.isMasterColonyMember),
      masterColoneyMemberId(o.masterColoneyMemberId) {}

EntityDeathRecord::~EntityDeathRecord() = default;

void EntityDeathRecord::Awake() {
    // A remembered death stays dead.
    if (!objName.empty() && PrefsManager::GetValueFromPref(objName) == 1) {
        object().SwitchOn(false);
        return;
    }
    // The entity's own hub announces its death, once.
    if (auto* hub = object().Get<survival::EntityEventHandler>())
        deathListener_ = hub->Death.Connect([this] { Died(); });
}

void EntityDeathRecord::OnDestroy() { deathListener_.Disconnect(); }

void EntityDeathRecord::Died() {
    // A forbidden kill fails the game but does not return, so the record below is still written if
    // isOneTimeEnable is set.
    if (isMasterColonyMember && (masterColoneyMemberId == 0 || masterColoneyMemberId == 1)) {
        engine().log.Info("Here");
        if (ControllEnableDisable* hud = ControllEnableDisable::Instance(engine()))
            hud->GameFailed(masterColoneyMemberId == 0 ? "You Killed the Master"
                                                       : "do not kill any tribe people in master camp");
    }
    if (!isOneTimeEnable) return;
    PrefsManager::SetValueToPref(objName, 1);
    // The order of deaths does not matter: the first finds its partner's pref unset and stops
    // here, the second finds 1 and goes on. A ship area guard is recorded but never advances the
    // chain.
    if (PrefsManager::GetValueFromPref(otherObjName) != 1 || isShipAreaGuard) return;
    if (ManagerIsland2* director = ManagerIsland2::Instance(engine())) {
        director->MessagePopUp(3, 2, "Great, Now craft more weapon and item to fight with tribes and animals",
                               true);
        director->UpdateObjective(1, "Craft weapon", 1,
                                  "Craft more weapon to fight with tribes and kill them", "", "");
    }
    // Written outside the director check, so progress is kept without a director.
    PrefsManager::SetValueToPref(Constants::Key::CurrentLevelIsland_2, 2);
}

}  // namespace castaway
