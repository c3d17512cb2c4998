/*
 * HitPlayer looks up the tagged player on each call and does nothing without a player or its event
 * hub.
 */
#include "characters/DemagePlayer.h"

#include "platform/engine/Engine.h"
#include "platform/survival/EntityEventHandler.h"

namespace castaway {

void DemagePlayer::HitPlayer() {
    engine::Object* player = engine().FindTagged("Player");
    auto* hub = player ? player->Get<survival::EntityEventHandler>() : nullptr;
    if (hub) hub->TryChangeHealth(-20);
}

}  // namespace castaway
