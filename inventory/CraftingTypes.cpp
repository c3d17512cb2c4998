#include "inventory/CraftingTypes.h"

#include "platform/engine/Registry.h"

namespace castaway {

void RegisterCraftingTypes(engine::TypeRegistry& registry) {}

}  // namespace castaway
