#pragma once

#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/physics/PhysicsCollider.h"

namespace physics {

// A ball of `radius` around `center`; the largest axis of the object's scale scales it.
class SphereCollider : public PhysicsCollider {
public:
    static constexpr std::string_view TypeName = "SphereCollider";
    static void Reflect(engine::TypeBuilder<SphereCollider>& t);

    engine::Vec3 center;
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> BuildShape(engine::Vec3 worldScale) const override;
    void ShapeKey(std::vector<float>& out) const override;
    void AppendTriangles(TriangleSoup& out) const override;

    float WorldRadius(engine::Vec3 worldScale) const;

protected:
    engine::Vec3 LocalCenter() const override { return center; }
};

}  // namespace physics
