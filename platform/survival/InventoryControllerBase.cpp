#include "platform/survival/InventoryControllerBase.h"

#include "platform/engine/Engine.h"

namespace survival {

namespace {
struct Cached {
    engine::Ref<InventoryControllerBase> instance;
};
}  // namespace

InventoryControllerBase* InventoryControllerBase::Instance(engine::Engine& engine) {
    auto& cached = engine.Statics<Cached>();
    InventoryControllerBase* c = cached.instance.get();
    if (!c || c->owner()->destroyPending()) {
        c = engine.FindOfType<InventoryControllerBase>(true);
        cached.instance = c;
    }
    return c;
}

InventoryControllerBase* InventoryControllerBase::Instance() { return Instance(engine::Engine::Current()); }

void InventoryControllerBase::RegisterInstance() { engine().Statics<Cached>().instance = this; }

}  // namespace survival
