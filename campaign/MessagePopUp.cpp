/*
 * Shows a message the first time the player enters and stores 1 under ItemName. Awake reads that
 * value and switches a used zone off when it is created again.
 */
#include "campaign/MessagePopUp.h"

#include "campaign/ManagerIsland2.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void MessagePopUp::Reflect(engine::TypeBuilder<MessagePopUp>& t) {
    t.Field("ItemName", &MessagePopUp::ItemName)
        .Field("Message", &MessagePopUp::Message)
        .Field("timeDelay", &MessagePopUp::timeDelay)
        .Field("Typeindex", &MessagePopUp::Typeindex);
}

void MessagePopUp::Awake() {
    if (PrefsManager::GetValueFromPref(ItemName) == 1) object().SwitchOn(false);
}

void MessagePopUp::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Player" || PrefsManager::GetValueFromPref(ItemName) == 1) return;
    // Stored before the popup starts, so coming back during timeDelay cannot queue the message
    // twice.
    PrefsManager::SetValueToPref(ItemName, 1);
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine()))
        StartRoutine(d->ShowMessagePop(timeDelay, Typeindex, Message, false));
}

}  // namespace castaway
