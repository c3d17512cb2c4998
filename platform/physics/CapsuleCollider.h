#pragma once

#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/physics/PhysicsCollider.h"

namespace physics {

// A capsule `height` long end to end (caps included) and `radius` wide, along the object's
// X, Y or Z axis (`direction` 0, 1 or 2), around `center`.
class CapsuleCollider : public PhysicsCollider {
public:
    static constexpr std::string_view TypeName = "CapsuleCollider";
    static void Reflect(engine::TypeBuilder<CapsuleCollider>& t);

    engine::Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::unique_ptr<btCollisionShape> BuildShape(engine::Vec3 worldScale) const override;
    void ShapeKey(std::vector<float>& out) const override;
    void AppendTriangles(TriangleSoup& out) const override;

    // Radius and end-to-end height with the object's scale applied.
    void WorldSize(engine::Vec3 worldScale, float& worldRadius, float& worldHeight) const;

protected:
    engine::Vec3 LocalCenter() const override { return center; }
};

}  // namespace physics
