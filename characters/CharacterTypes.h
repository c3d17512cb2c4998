#pragma once

namespace engine {
class TypeRegistry;
}

namespace castaway {

// Registers the player's controllers and the characters' components.
void RegisterCharacterTypes(engine::TypeRegistry& registry);

}  // namespace castaway
