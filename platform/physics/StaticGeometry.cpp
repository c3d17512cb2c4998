#include "platform/physics/StaticGeometry.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

TriangleSoup CollectStaticGeometry(engine::Engine& engine, int layerMask) {
    TriangleSoup soup;
    for (PhysicsCollider* c : engine.FindAllOfType<PhysicsCollider>()) {
        if (!c->isOnAndEnabled() || c->isTrigger || c->IsMover()) continue;
        const engine::Object& o = *c->owner();
        if ((layerMask & (1 << (o.layer & 31))) == 0) continue;
        // Anything a body moves (on its object or below it) may go away; kinematic ones too.
        bool carried = false;
        for (const engine::Object* x = &o; x && !carried; x = x->parent())
            for (Rigidbody* rb : x->GetAll<Rigidbody>()) carried = carried || rb->isOnAndEnabled();
        if (carried) continue;
        c->AppendTriangles(soup);
    }
    return soup;
}

}  // namespace physics
