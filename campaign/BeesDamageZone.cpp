/*
 * Turns trigger-stay callbacks from the player into small health losses, unless a Torch is
 * equipped. The event handler found above the collider supplies both the held item and the health
 * change. The hint comes last, so a torch bearer returns before it and leaves it unspent.
 */
#include "campaign/BeesDamageZone.h"

#include <algorithm>

#include "campaign/GameManager.h"
#include "campaign/PopUpHandler.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/survival/ItemRecord.h"

namespace castaway {

void BeesDamageZone::Reflect(engine::TypeBuilder<BeesDamageZone>& t) {
    t.Field("damagePerSecond", &BeesDamageZone::damagePerSecond).Op("HintShown", &BeesDamageZone::HintShown);
}

void BeesDamageZone::OnTriggerStay(engine::Collider& other) {
    if (other.object().tag != "Player") return;
    auto* hub = other.object().GetAbove<survival::EntityEventHandler>();
    if (auto* player = dynamic_cast<PlayerEventHandler*>(hub)) {
        const survival::ItemRecord::Ptr held = player->EquippedItem.Get();
        if (held && held->Name() == "Torch") return;
    }
    if (hub) {
        // The distribution needs its lower bound first, so sorting lets the pair be set in either
        // order.
        const float lo = std::min(damagePerSecond.x, damagePerSecond.y);
        const float hi = std::max(damagePerSecond.x, damagePerSecond.y);
        std::uniform_real_distribution<float> sting(lo, hi);
        // The draw is a rate per second: 6 over a 0.02 s frame takes 0.12 health.
        hub->TryChangeHealth(-sting(random_) * engine().time.deltaTime);
    }
    if (!hintShown_) {
        GameManager* gm = GameManager::Instance(engine());
        if (gm && gm->PopUpMessage) {
            gm->PopUpMessage->SwitchOn(true);
            if (auto* popup = gm->PopUpMessage->Get<PopUpHandler>())
                popup->ShowMessage(0, "use fire tourch to burn the honey bees nest", false);
        }
        hintShown_ = true;
    }
}

}  // namespace castaway
