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

std::string InventoryControllerBase::NameOr(engine::Engine& engine, const std::string& own,
                                            std::string CollectionNames::*role) {
    if (!own.empty()) return own;
    InventoryControllerBase* inventory = Instance(engine);
    return inventory ? inventory->collectionNames.*role : std::string();
}

void InventoryControllerBase::RegisterInstance() { engine().Statics<Cached>().instance = this; }

}  // namespace survival
