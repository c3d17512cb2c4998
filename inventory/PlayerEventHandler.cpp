#include "inventory/PlayerEventHandler.h"

#include "platform/engine/Engine.h"

namespace castaway {

namespace {
struct LocalPlayer {
    engine::Ref<PlayerEventHandler> hub;
};
}  // namespace

void PlayerEventHandler::Reflect(engine::TypeBuilder<PlayerEventHandler>& t) { ReflectEntity(t); }

void PlayerEventHandler::Awake() {
    auto& local = engine().Statics<LocalPlayer>();
    if (!local.hub) local.hub = this;
}

PlayerEventHandler* PlayerEventHandler::Local(engine::Engine& engine) {
    auto& local = engine.Statics<LocalPlayer>();
    PlayerEventHandler* hub = local.hub.get();
    if (hub && !hub->owner()->destroyPending()) return hub;
    hub = nullptr;
    if (engine::Object* tagged = engine.FindTagged("Player")) hub = tagged->Get<PlayerEventHandler>();
    if (!hub) hub = engine.FindOfType<PlayerEventHandler>(true);
    local.hub = hub;
    return hub;
}

PlayerEventHandler* PlayerEventHandler::Local() { return Local(engine::Engine::Current()); }

}  // namespace castaway
