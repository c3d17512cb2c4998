/*
 * Gives the instance cache this hub on Awake and, for Find, a way to search the scene for one.
 */
#include "inventory/PlayerEventHandler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"

namespace castaway {

void PlayerEventHandler::Reflect(engine::TypeBuilder<PlayerEventHandler>& t) {
    t.Base<survival::EntityEventHandler>();
}

void PlayerEventHandler::Awake() {
    survival::PlayerHub::Awake();
    engine::InstanceCache<PlayerEventHandler>::Claim(*this);
}

PlayerEventHandler* PlayerEventHandler::Find(engine::Engine& engine) {
    return engine::InstanceCache<PlayerEventHandler>::FindBy(engine, [&engine] {
        PlayerEventHandler* hub = nullptr;
        if (engine::Object* tagged = engine.FindTagged("Player")) hub = tagged->Get<PlayerEventHandler>();
        // A tagged object that carries no hub leaves `hub` null, so the search by type still gets
        // its turn.
        return hub ? hub : engine.FindOfType<PlayerEventHandler>(true);
    });
}

}  // namespace castaway
