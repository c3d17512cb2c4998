#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/SoupBuilder.h"

namespace physics {

using engine::Vec3;

void BoxCollider::Reflect(engine::TypeBuilder<BoxCollider>& t) {
    t.Base<engine::Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 worldScale) const {
    Vec3 half = Vec3::Scale(size, worldScale) * 0.5f;
    half = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
    // A flat box still needs some thickness for contacts.
    half = {std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)};
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet rounds box corners by its margin; keep it well inside small boxes.
    float smallest = std::min({half.x, half.y, half.z});
    if (smallest < 0.08f) shape->setMargin(std::max(smallest * 0.5f, 1e-4f));
    return shape;
}

void BoxCollider::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {center.x, center.y, center.z, size.x, size.y, size.z});
}

void BoxCollider::AppendTriangles(TriangleSoup& out) const {
    const engine::Object& o = *owner();
    Vec3 h = size * 0.5f;
    auto corner = [&](int i) {
        return o.TransformPoint(center +
                                Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    };
    Vec3 mid = o.TransformPoint(center);
    // Each face by its four corner numbers (bit 0 x, bit 1 y, bit 2 z).
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        Vec3 a = corner(f[0]), b = corner(f[1]), c = corner(f[2]), d = corner(f[3]);
        Vec3 outward = (a + b + c + d) * 0.25f - mid;
        AddOutwardTriangle(out, a, b, c, outward);
        AddOutwardTriangle(out, a, c, d, outward);
    }
}

}  // namespace physics
