#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/Registry.h"

namespace physics {

void RegisterPhysicsTypes(engine::TypeRegistry& registry) {}

}  // namespace physics
