#pragma once

namespace engine {
class TypeRegistry;
}

namespace castaway {

// Registers the crafting menu, the crafting queue and the building components.
void RegisterCraftingTypes(engine::TypeRegistry& registry);

}  // namespace castaway
