#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {
class Collider;
}

namespace survival {

class InteractableObject;

// Where a ray met the world.
struct RaycastHitInfo {
    engine::Vec3 point;
    float distance = 0;
    engine::Ref<engine::Collider> collider;
};

// What the player looks at: the hit object, whether it can be used and how. A new record is
// made for every cast, so the hub's RaycastData changes with each one.
struct RaycastInfo {
    bool IsInteractive = false;
    engine::Ref<engine::Object> HitObject;
    engine::Ref<survival::InteractableObject> Interactable;
    RaycastHitInfo RaycastHit;
};

using RaycastInfoPtr = std::shared_ptr<const RaycastInfo>;

}  // namespace survival
