#pragma once

namespace engine {
class TypeRegistry;
}

namespace survival {

// Registers the framework's crafting and building components.
void RegisterCraftingBuildingTypes(engine::TypeRegistry& registry);

}  // namespace survival
