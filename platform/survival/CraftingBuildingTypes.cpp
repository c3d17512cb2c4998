#include "platform/survival/CraftingBuildingTypes.h"

#include "platform/engine/Registry.h"

namespace survival {

void RegisterCraftingBuildingTypes(engine::TypeRegistry& registry) {}

}  // namespace survival
