/*
 * Describes a box collider by a centre and a full edge length per axis, from which it can produce
 * a Bullet shape, a list of numbers describing that shape, and world triangles, each through an
 * override of PhysicsCollider.
 */
#pragma once

#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/physics/PhysicsCollider.h"

namespace physics {

// A box of `size` around `center`, both in the object's frame.
class BoxCollider : public PhysicsCollider {
public:
    static constexpr std::string_view TypeName = "BoxCollider";
    static void Reflect(engine::TypeBuilder<BoxCollider>& t);

    engine::Vec3 center;
    engine::Vec3 size{1, 1, 1};

    std::unique_ptr<btCollisionShape> BuildShape(engine::Vec3 worldScale) const override;
    void ShapeKey(std::vector<float>& out) const override;
    void AppendTriangles(TriangleSoup& out) const override;

protected:
    engine::Vec3 LocalCenter() const override { return center; }
};

}  // namespace physics
