#pragma once

namespace engine {
class TypeRegistry;
}

namespace physics {

// Registers the collider, rigid-body and character-controller components.
void RegisterPhysicsTypes(engine::TypeRegistry& registry);

}  // namespace physics
