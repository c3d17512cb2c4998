/*
 * Gives a ball to the physics world as a Bullet sphere and to the navigation mesh as triangles,
 * both sized by WorldRadius.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/physics/SoupBuilder.h"

namespace physics {

using engine::Vec3;

void SphereCollider::Reflect(engine::TypeBuilder<SphereCollider>& t) {
    t.Base<engine::Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

float SphereCollider::WorldRadius(Vec3 s) const {
    // Absolute values let mirrored scales work: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 worldScale) const {
    // The floor keeps a zero radius or scale from making an empty shape.
    return std::make_unique<btSphereShape>(std::max(WorldRadius(worldScale), 1e-3f));
}

void SphereCollider::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {center.x, center.y, center.z, radius});
}

void SphereCollider::AppendTriangles(TriangleSoup& out) const {
    const engine::Object& o = *owner();
    // A half length of 0 leaves a plain ball.
    AddRoundSurface(out, o.TransformPoint(center), Vec3{0, 1, 0}, WorldRadius(WorldScale(o)), 0, 8, 12);
}

}  // namespace physics
