/*
 * Ties a collider's lifetime to its engine's physics world and gives the default answers that
 * world asks of a shape. Enabling adds the collider, which sets `slot_.world`; disabling or
 * destroying takes it out, and both skip that once the pointer is null. The pose and body-shape
 * defaults build on the virtual centre and shape, so a subclass overrides only what differs. A
 * separate helper triangulates spheres and capsules.
 */
#include "platform/physics/PhysicsCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SoupBuilder.h"

namespace physics {

using engine::Vec3;

Vec3 WorldScale(const engine::Object& object) {
    Vec3 s = object.localScale;
    // Multiplied per axis: a child scaled (2, 1, 1) under a parent scaled (3, 3, 1) gives (6, 3,
    // 1).
    for (const engine::Object* p = object.parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale);
    return s;
}

PhysicsCollider::~PhysicsCollider() {
    // An engine that closes frees its objects without their hooks; leave the world quietly.
    if (slot_.world) slot_.world->Remove(*this, false);
}

void PhysicsCollider::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void PhysicsCollider::OnDisable() {
    if (slot_.world) slot_.world->Remove(*this, true);
}

Rigidbody* PhysicsCollider::attachedRigidbody() const {
    if (isTrigger || !CanJoinBody() || !owner()) return nullptr;
    // Bodies that are not in the world are passed over, so the first one that is in it carries the
    // collider.
    for (auto* rb : owner()->GetAll<Rigidbody>())
        if (rb->inWorld()) return rb;
    return nullptr;
}

std::unique_ptr<btCollisionShape> PhysicsCollider::BuildBodyShape(Vec3 worldScale, bool) const {
    return BuildShape(worldScale);
}

Vec3 PhysicsCollider::ScaledCenter(Vec3 worldScale) const { return Vec3::Scale(LocalCenter(), worldScale); }

void PhysicsCollider::ShapePose(Vec3 worldScale, Vec3& position, engine::Quat& rotation) const {
    const engine::Object& o = *owner();
    rotation = o.Rotation();
    // The offset is in the object's frame, so it is scaled first and then turned with the object.
    position = o.Position() + rotation * ScaledCenter(worldScale);
}

void AddRoundSurface(TriangleSoup& soup, Vec3 centre, Vec3 axis, float radius, float halfLength, int rings,
                     int segments) {
    axis = axis.Normalized();
    // Two directions across the axis.
    Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    // The helper is never near parallel to the axis, so this cross product cannot vanish.
    Vec3 u = Vec3::Cross(axis, helper).Normalized();
    Vec3 v = Vec3::Cross(axis, u);
    const float pi = 3.14159265358979f;
    // Rings from the bottom pole to the top one; the cylinder part sits between the halves.
    std::vector<std::vector<Vec3>> ring;
    std::vector<Vec3> ringCentre;
    // A polar angle of 0 gives the bottom pole (r = 0), pi/2 the full radius at `shift`, and pi
    // the top pole.
    auto addRing = [&](float polar, float shift) {
        std::vector<Vec3> pts;
        float r = radius * std::sin(polar);
        float along = -radius * std::cos(polar) + shift;
        Vec3 c = centre + axis * along;
        for (int s = 0; s < segments; ++s) {
            float a = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            pts.push_back(c + u * (r * std::cos(a)) + v * (r * std::sin(a)));
        }
        ring.push_back(pts);
        ringCentre.push_back(c);
    };
    // At least 1, since it divides below. With 8 rings it is 4, so each loop adds 5 rings and the
    // equator appears twice, once at each end of the cylinder.
    int half = std::max(1, rings / 2);
    for (int i = 0; i <= half; ++i)
        addRing(pi * 0.5f * static_cast<float>(i) / static_cast<float>(half), -halfLength);
    for (int i = 0; i <= half; ++i)
        addRing(pi * 0.5f + pi * 0.5f * static_cast<float>(i) / static_cast<float>(half), halfLength);
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        Vec3 mid = (ringCentre[i] + ringCentre[i + 1]) * 0.5f;
        for (int s = 0; s < segments; ++s) {
            // Wraps the last segment round to the first point, closing the band.
            int t = (s + 1) % segments;
            Vec3 a = ring[i][static_cast<std::size_t>(s)], b = ring[i][static_cast<std::size_t>(t)];
            Vec3 c = ring[i + 1][static_cast<std::size_t>(s)], d = ring[i + 1][static_cast<std::size_t>(t)];
            Vec3 out = (a + b + c + d) * 0.25f - mid;
            // Rings at the poles shrink to a point; skip the empty triangles there.
            if (Vec3::Cross(b - a, c - a).Length() > 1e-9f) AddOutwardTriangle(soup, a, b, c, out);
            if (Vec3::Cross(d - b, c - b).Length() > 1e-9f) AddOutwardTriangle(soup, b, d, c, out);
        }
    }
}

}  // namespace physics
