#include "inventory/InventoryTypes.h"

#include "platform/engine/Registry.h"

namespace castaway {

void RegisterInventoryTypes(engine::TypeRegistry& registry) {}

}  // namespace castaway
