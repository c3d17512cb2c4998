/*
 * Moves the campaign to a set step once per `ItemName`. The saved key guards both ends: Awake
 * switches a used zone off, and entry writes the key and the step before it shows the popup and
 * objective through ManagerIsland2.
 */
#include "campaign/levelUpGrade.h"

#include "campaign/ManagerIsland2.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void levelUpGrade::Reflect(engine::TypeBuilder<levelUpGrade>& t) {
    t.Field("ItemName", &levelUpGrade::ItemName)
        .Field("Message", &levelUpGrade::Message)
        .Field("timeDelay", &levelUpGrade::timeDelay)
        .Field("Typeindex", &levelUpGrade::Typeindex)
        .Field("levelToUpdate", &levelUpGrade::levelToUpdate)
        .Field("iconIndex", &levelUpGrade::iconIndex)
        .Field("heading", &levelUpGrade::heading)
        .Field("totalComplete", &levelUpGrade::totalComplete)
        .Field("objective_1", &levelUpGrade::objective_1);
}

void levelUpGrade::Awake() {
    if (PrefsManager::GetValueFromPref(ItemName) == 1) object().SwitchOn(false);
}

void levelUpGrade::OnTriggerEnter(engine::Collider& other) {
    // The key is read again here because another zone with the same `ItemName` may have set it
    // after this one's Awake.
    if (other.object().tag != "Player" || PrefsManager::GetValueFromPref(ItemName) == 1) return;
    PrefsManager::SetValueToPref(ItemName, 1);
    // Both values are stored before the director is looked up, so the step is kept even when there
    // is nobody to show it.
    PrefsManager::SetValueToPref(Constants::Key::CurrentLevelIsland_2, levelToUpdate);
    ManagerIsland2* director = ManagerIsland2::Instance(engine());
    if (!director) return;
    // The popup waits on the zone: it is the zone's message.
    StartRoutine(director->ShowMessagePop(timeDelay, Typeindex, Message, true));
    director->UpdateObjective(iconIndex, heading, totalComplete, objective_1, "", "");
}

}  // namespace castaway
