/*
 * Hands the seven physics component types to the registry in one call, colliders first and the
 * rigid body last; a further component type needs its own line here to be registered with them.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Terrain.h"

namespace physics {

void RegisterPhysicsTypes(engine::TypeRegistry& registry) {
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
    registry.Add<MeshCollider>();
    registry.Add<Terrain>();
    registry.Add<CharacterController>();
    registry.Add<Rigidbody>();
}

}  // namespace physics
