#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class Collider;
}

namespace survival {

class EntityEventHandler;

// One change of an entity's health. The game's own damage sources send a negative delta with
// no damager, no hit point or direction and no impulse.
struct HealthEventData {
    float Delta = 0;  // negative for damage
    engine::Ref<EntityEventHandler> Damager;
    engine::Vec3 HitPoint;  // zero when there is no hit point
    engine::Vec3 HitDirection;
    float HitImpulse = 0;
    engine::Ref<engine::Collider> HitCollider;

    HealthEventData() = default;
    explicit HealthEventData(float delta) : Delta(delta) {}
};

}  // namespace survival
