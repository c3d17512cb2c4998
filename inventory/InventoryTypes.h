#pragma once

namespace engine {
class TypeRegistry;
}

namespace castaway {

// Registers the player hub, inventory, crafting and building components.
void RegisterInventoryTypes(engine::TypeRegistry& registry);

}  // namespace castaway
