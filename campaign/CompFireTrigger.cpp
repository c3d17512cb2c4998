/*
 * Takes the campfire step from placing the fire to the monster's night. The collider callback
 * stores the progress when the crafted campfire arrives, while a routine polls prefs and the clock
 * once a second from the moment the object is on. The two halves meet only through prefs and
 * TimeOfDay's stop flag.
 */
#include "campaign/CompFireTrigger.h"

#include "campaign/GameManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using Key = Constants::Key;

void CompFireTrigger::Reflect(engine::TypeBuilder<CompFireTrigger>& t) {
    t.Field("campFireTrigger", &CompFireTrigger::campFireTrigger)
        .Field("campFireDummy", &CompFireTrigger::campFireDummy)
        .Field("timeOfDay", &CompFireTrigger::timeOfDay)
        .Field("typeIndex", &CompFireTrigger::typeIndex);
}

void CompFireTrigger::OnEnable() { StartRoutine(Check(), "Check"); }

void CompFireTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "CompFire") return;
    PrefsManager::SetValueToPref(Key::isCampFirePlaced, 1);
    if (campFireTrigger) campFireTrigger->SwitchOn(false);
    if (campFireDummy) campFireDummy->SwitchOn(false);
    GameManager* gm = GameManager::Instance(engine());
    if (gm && gm->PopUpMessage) gm->PopUpMessage->SwitchOn(true);
    // Stored before the director is checked, so the step moves on even when there is none to show
    // it.
    PrefsManager::SetValueToPref(Key::CurrentLevel, 3);
    if (!gm) return;
    gm->MessagePopUp(0, 3, "COLLECT FIRE LEAVES AND LOGS TO LIGHT THE FIRE", false);
    gm->UpdateObjective(2, "fireup campfire", 2, "COLLECT FIRE LEAVES AND LOGS TO LIGHT THE FIRE", "", "");
}

bool CompFireTrigger::CheckOnce() {
    if (PrefsManager::GetValueFromPref(Key::CampFireBurning) == 1) {
        if (timeOfDay) timeOfDay->m_StopTime = false;
        // Clearing the flag uses it up; otherwise the message would return every second.
        PrefsManager::SetValueToPref(Key::CampFireBurning, 0);
        if (GameManager* gm = GameManager::Instance(engine()))
            gm->MessagePopUp(0, 0, "STAY CLOSE TO FIRE, SAVE YOURSELF FROM FOREST ANIMALS", true);
    }
    // The hour counts only while the clock runs: a clock already stopped at 23 starts nothing.
    if (timeOfDay && !timeOfDay->m_StopTime && timeOfDay->m_Hour == 23) {
        if (GameManager* gm = GameManager::Instance(engine())) gm->StartBigFootCutScene(typeIndex);
        timeOfDay->m_StopTime = true;
        // The cut scene runs as the director's routine, so this object can go off at once.
        object().SwitchOn(false);
        return false;
    }
    return true;
}

engine::Routine CompFireTrigger::Check() {
    while (CheckOnce()) co_await engine::Wait{1};
}

}  // namespace castaway
