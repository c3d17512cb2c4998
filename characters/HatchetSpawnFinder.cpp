#include "characters/HatchetSpawnFinder.h"

#include "characters/RespawnManager.h"
#include "platform/engine/Engine.h"

namespace castaway {

void HatchetSpawnFinder::Reflect(engine::TypeBuilder<HatchetSpawnFinder>& t) {
    t.Field("ItemName", &HatchetSpawnFinder::ItemName);
}

void HatchetSpawnFinder::OnDestroy() {
    // Only a taken pickup comes back: a scene being torn down takes its pickups (and its
    // respawn manager) with it.
    if (!object().destroyPending()) return;
    RespawnManager* manager = engine().FindOfType<RespawnManager>(true);
    if (!manager || manager->owner()->root()->destroyPending()) return;
    manager->RespawnItem(ItemName);
}

}  // namespace castaway
