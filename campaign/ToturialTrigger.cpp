/*
 * The player's first exit from the volume hides the tutorial parent object and shows a popup; the
 * flag is set before the GameManager lookup, so a second exit does nothing even if none was found.
 */
#include "campaign/ToturialTrigger.h"

#include "campaign/GameManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Object.h"

namespace castaway {

void ToturialTrigger::OnTriggerExit(engine::Collider& other) {
    if (isActive || other.object().tag != "Player") return;
    isActive = true;
    GameManager* gm = GameManager::Instance(engine());
    if (!gm) return;
    if (gm->ToturialParentObject) gm->ToturialParentObject->SwitchOn(false);
    gm->MessagePopUp(0, 0, "Open box to get food and water to survive", false);
}

}  // namespace castaway
