#include "platform/physics/StaticGeometry.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

namespace {

// Adds the triangles of one collider that is (or will be) switched on and enabled, unless it is
// a trigger, moves, lies off the mask or rides on a body.
void AppendStatic(const PhysicsCollider& c, int layerMask, TriangleSoup& soup) {
    if (c.isTrigger || c.IsMover()) return;
    const engine::Object& o = *c.owner();
    if ((layerMask & (1 << (o.layer & 31))) == 0) return;
    // Anything a body moves (on its object or below it) may go away; kinematic ones too. The
    // body's object is this one or above it, so it is on when this one is.
    for (const engine::Object* x = &o; x; x = x->parent())
        for (Rigidbody* rb : x->GetAll<Rigidbody>())
            if (rb->enabled()) return;
    c.AppendTriangles(soup);
}

// A tree not in a scene yet, as it will be once switched on: an object is on when its own
// switch and every parent's are.
void AppendTree(const engine::Object& o, bool parentOn, int layerMask, TriangleSoup& soup) {
    const bool on = parentOn && o.isOn();
    if (!on) return;
    for (const auto& component : o.components())
        if (const auto* c = dynamic_cast<const PhysicsCollider*>(component.get()); c && c->enabled())
            AppendStatic(*c, layerMask, soup);
    for (const auto& child : o.children()) AppendTree(*child, on, layerMask, soup);
}

void AppendLive(const std::vector<PhysicsCollider*>& colliders, int layerMask, TriangleSoup& soup) {
    for (PhysicsCollider* c : colliders)
        if (c->isOnAndEnabled()) AppendStatic(*c, layerMask, soup);
}

}  // namespace

TriangleSoup CollectStaticGeometry(engine::Engine& engine, int layerMask) {
    TriangleSoup soup;
    AppendLive(engine.FindAllOfType<PhysicsCollider>(), layerMask, soup);
    return soup;
}

TriangleSoup CollectStaticGeometry(engine::Engine& engine,
                                   const std::vector<std::unique_ptr<engine::Object>>& roots, int layerMask) {
    TriangleSoup soup;
    for (const auto& root : roots) AppendTree(*root, true, layerMask, soup);
    std::vector<PhysicsCollider*> kept;
    for (const auto& root : engine.scenes().survivors().roots()) root->GetAllBelow<PhysicsCollider>(kept);
    AppendLive(kept, layerMask, soup);
    return soup;
}

}  // namespace physics
