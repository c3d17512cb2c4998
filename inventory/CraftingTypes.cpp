/*
 * Enters the crafting and building component types in the type registry, one Add per type; a new
 * component of this group needs its own Add here and its header above.
 */
#include "inventory/CraftingTypes.h"

#include "inventory/BuildingHubLink.h"
#include "inventory/BuildingStability.h"
#include "inventory/BuildingWheel.h"
#include "inventory/CraftingMenu.h"
#include "inventory/QueueElement.h"
#include "inventory/SaveHutPreFebs.h"
#include "platform/engine/Registry.h"

namespace castaway {

void RegisterCraftingTypes(engine::TypeRegistry& registry) {
    registry.Add<CraftingMenu>();
    registry.Add<QueueElement>();
    registry.Add<SaveHutPreFebs>();
    registry.Add<BuildingStability>();
    registry.Add<BuildingWheel>();
    registry.Add<BuildingHubLink>();
}

}  // namespace castaway
