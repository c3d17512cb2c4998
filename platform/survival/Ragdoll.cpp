/*
 * Gathers the rigid bodies below its object once, in Awake, and switches them together between
 * kinematic and simulated, starting out kinematic.
 */
#include "platform/survival/Ragdoll.h"

#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody.h"

namespace survival {

void Ragdoll::Reflect(engine::TypeBuilder<Ragdoll>& t) {
    t.Op("Enable", &Ragdoll::Enable)
        .Op("Disable", &Ragdoll::Disable)
        .Op("IsRagdollEnabled", &Ragdoll::IsRagdollEnabled);
}

void Ragdoll::Awake() {
    std::vector<physics::Rigidbody*> found;
    object().GetAllBelow(found, true);
    for (physics::Rigidbody* b : found) bodies_.emplace_back(b);
    Set(false);
}

void Ragdoll::Set(bool on) {
    on_ = on;
    // A body destroyed since Awake is skipped; one added later is not in the list.
    for (auto& b : bodies_)
        if (physics::Rigidbody* body = b.get()) body->isKinematic = !on;
}

}  // namespace survival
