/*
 * Moves the hut part of the chain forward through stored prefs: trigger entries write the flags,
 * and Update acts on them. OnTriggerEnter records the hut and then the sleeping bag; once both
 * flags are 1, Update starts the evening, and when the running clock reads hour 8 it closes the
 * spot. CurrentLevel goes through 5, 6 and 7 on the way. The director is looked up on each call
 * and may be null; the prefs are written even then.
 */
#include "campaign/HutBuildingTrigger.h"

#include "campaign/GameManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using Key = Constants::Key;

void HutBuildingTrigger::Reflect(engine::TypeBuilder<HutBuildingTrigger>& t) {
    t.Field("OtherPlace", &HutBuildingTrigger::OtherPlace)
        .Field("timeOfDay", &HutBuildingTrigger::timeOfDay)
        .Field("typeIndex", &HutBuildingTrigger::typeIndex);
}

// With HutPlacingPosition at 1, the spot whose typeIndex is 1 switches its OtherPlace off, while a
// spot with another typeIndex leaves its own alone.
void HutBuildingTrigger::Awake() {
    // The hut goes beside the fire where the monster came.
    if (PrefsManager::GetValueFromPref(Key::HutPlacingPosition) == typeIndex && OtherPlace)
        OtherPlace->SwitchOn(false);
}

void HutBuildingTrigger::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.object().tag;
    GameManager* gm = GameManager::Instance(engine());
    if (tag == "building") {
        PrefsManager::SetValueToPref(Key::isBuildingPlaced, 1);
        if (engine::Object* first = object().GetChild(0)) first->SwitchOn(false);
        if (OtherPlace) OtherPlace->SwitchOn(false);
        PrefsManager::SetValueToPref(Key::CurrentLevel, 5);
        // Update needs both flags at 1, so a 1 left in this pref would start the evening before a
        // bag is in the new hut.
        PrefsManager::SetValueToPref(Key::isSleepingBagPlaced, 0);
        engine().log.Info("Building PLaced Successfully");
        if (gm) {
            gm->MessagePopUp(0, 5, "Great Job, Now craft a sleeping bag and place inside the hut", true);
            gm->UpdateObjective(4, "Craft Sleeping bag", 4, "Craft a sleeping bag and place in the hut", "",
                                "");
        }
    }
    if (tag == "SleepBag") {
        engine().log.Info("Sleeping Bag Placed");
        if (gm) {
            gm->MessagePopUp(0, 6, "Use Sleep Bag when night comes, hunt animals for food", true);
            gm->UpdateObjective(5, "Hunt Animal", 5, "hunt animal for food to survive", "", "");
        }
        PrefsManager::SetValueToPref(Key::isSleepingBagPlaced, 1);
    }
}

void HutBuildingTrigger::Update() {
    GameManager* gm = GameManager::Instance(engine());
    if (PrefsManager::GetValueFromPref(Key::isBuildingPlaced) == 1 &&
        PrefsManager::GetValueFromPref(Key::isSleepingBagPlaced) == 1) {
        // The evening: the monster roams until the morning.
        if (timeOfDay) {
            timeOfDay->m_StopTime = false;
            timeOfDay->m_Hour = 17;
            timeOfDay->m_DayDuration = 300;
            timeOfDay->ApplyChanges();
        }
        // isBuildingPlaced stays 1, so clearing this flag is what keeps the evening from being set
        // again on the next Update.
        PrefsManager::SetValueToPref(Key::isSleepingBagPlaced, 0);
        if (gm && gm->BigFootAI) gm->BigFootAI->SwitchOn(true);
        PrefsManager::SetValueToPref(Key::CurrentLevel, 6);
    }
    // The evening starts at 17, so the clock has to pass midnight before it reads 8. Stopping the
    // clock below makes this condition false again.
    if (timeOfDay && !timeOfDay->m_StopTime && timeOfDay->m_Hour == 8) {
        if (gm && gm->BigFootAI) gm->BigFootAI->SwitchOn(false);
        PrefsManager::SetValueToPref(Key::CurrentLevel, 7);
        if (gm) {
            gm->MessagePopUp(0, 7, "Collect Item to carft a raft to leave this island", true);
            gm->UpdateObjective(6, "Craft A raft", 6, "Collect Item to carft a raft to leave this island", "",
                                "");
            gm->CheckGameProgress(false);
        }
        timeOfDay->m_StopTime = true;
        object().SwitchOn(false);
    }
}

}  // namespace castaway
