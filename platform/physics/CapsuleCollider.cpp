/*
 * Turns a capsule's centre, radius, height and axis into a Bullet shape or into triangles. Both
 * paths take their size from WorldSize, so the solid and its triangle surface agree under scaling.
 * A capsule never gets shorter than its two caps.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/physics/SoupBuilder.h"

namespace physics {

using engine::Vec3;

void CapsuleCollider::Reflect(engine::TypeBuilder<CapsuleCollider>& t) {
    t.Base<engine::Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

namespace {
// Anything other than 0 or 2 counts as Y, so a bad value from scene data still gives a usable
// capsule.
int Axis(int direction) { return direction == 0 || direction == 2 ? direction : 1; }
float AxisPart(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

void CapsuleCollider::WorldSize(Vec3 s, float& worldRadius, float& worldHeight) const {
    int axis = Axis(direction);
    Vec3 a{std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    // The radius follows the larger of the two scales across the axis.
    float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    worldRadius = std::max(std::abs(radius) * across, 1e-3f);
    // With the default radius 0.5 and height 2 along Y, a scale of (2, 1, 3) gives radius 1.5 and
    // height max(2, 3) = 3, a plain ball.
    worldHeight = std::max(std::abs(height) * AxisPart(a, axis), 2 * worldRadius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 worldScale) const {
    float r, h;
    WorldSize(worldScale, r, h);
    // Bullet measures a capsule between its cap centres, so both caps come off; WorldSize keeps
    // this from going negative.
    float cylinder = h - 2 * r;
    switch (Axis(direction)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

void CapsuleCollider::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(),
               {center.x, center.y, center.z, radius, height, static_cast<float>(Axis(direction))});
}

void CapsuleCollider::AppendTriangles(TriangleSoup& out) const {
    const engine::Object& o = *owner();
    float r, h;
    WorldSize(WorldScale(o), r, h);
    int axis = Axis(direction);
    Vec3 local = axis == 0 ? Vec3{1, 0, 0} : axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    // Half the height less the radius is the distance from the centre to each cap's centre: 0.5
    // for height 2 and radius 0.5.
    AddRoundSurface(out, o.TransformPoint(center), o.Rotation() * local, r, h * 0.5f - r, 8, 12);
}

}  // namespace physics
