#pragma once

namespace engine {
class TypeRegistry;
}

namespace navigation {

// Registers the navigation agent and mesh components.
void RegisterNavigationTypes(engine::TypeRegistry& registry);

}  // namespace navigation
