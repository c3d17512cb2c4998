/*
 * Gives the framework one cached way to reach the scene's inventory controller and its collection
 * names.
 */
#include "platform/survival/InventoryControllerBase.h"

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"

namespace survival {

InventoryControllerBase* InventoryControllerBase::Find(engine::Engine& engine) {
    return engine::InstanceCache<InventoryControllerBase>::FindInScenes(engine, true);
}

std::string InventoryControllerBase::NameOr(engine::Engine& engine, const std::string& own,
                                            std::string CollectionNames::*role) {
    if (!own.empty()) return own;
    InventoryControllerBase* inventory = Find(engine);
    // `role` picks the member to read: with an empty `own` and &CollectionNames::hotbar, this
    // returns the controller's hotbar name.
    return inventory ? inventory->collectionNames.*role : std::string();
}

void InventoryControllerBase::RegisterInstance() {
    engine::InstanceCache<InventoryControllerBase>::Hold(*this);
}

}  // namespace survival
