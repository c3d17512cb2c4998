#pragma once

namespace engine {
class TypeRegistry;
}

namespace castaway {

// Registers every component type of the game shell (scene flow, menu).
void RegisterShellTypes(engine::TypeRegistry& registry);

}  // namespace castaway
