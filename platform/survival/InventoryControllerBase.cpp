#include "platform/survival/InventoryControllerBase.h"

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"

namespace survival {

InventoryControllerBase* InventoryControllerBase::Instance(engine::Engine& engine) {
    return engine::InstanceCache<InventoryControllerBase>::Find(engine, true);
}

InventoryControllerBase* InventoryControllerBase::Instance() { return Instance(engine::Engine::Current()); }

void InventoryControllerBase::RegisterInstance() {
    engine::InstanceCache<InventoryControllerBase>::Hold(*this);
}

}  // namespace survival
