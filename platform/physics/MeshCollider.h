#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/physics/PhysicsCollider.h"

namespace physics {

// Triangles in the object's frame: `vertices` and three indices a triangle in `triangles`.
// A `convex` one is the hull of its vertices; a rigid body that moves can only carry a hull,
// so a plain mesh on a moving body is used as its hull (with a warning).
class MeshCollider : public PhysicsCollider {
public:
    static constexpr std::string_view TypeName = "MeshCollider";
    static void Reflect(engine::TypeBuilder<MeshCollider>& t);

    std::vector<engine::Vec3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    // Replaces the mesh; the physics world rebuilds the shape at its next use.
    void SetMesh(std::vector<engine::Vec3> newVertices, std::vector<int> newTriangles);

    std::unique_ptr<btCollisionShape> BuildShape(engine::Vec3 worldScale) const override;
    void ShapeKey(std::vector<float>& out) const override;
    void AppendTriangles(TriangleSoup& out) const override;

    std::unique_ptr<btCollisionShape> BuildBodyShape(engine::Vec3 worldScale, bool moving) const override;

private:
    bool Valid(std::string& why) const;
    std::unique_ptr<btCollisionShape> BuildHull(engine::Vec3 worldScale) const;
    int revision_ = 0;
};

}  // namespace physics
