/*
 * Builds Bullet shapes from a vertex and index list: a triangle mesh as it stands, or a convex
 * hull when asked for or when a moving body carries it. Indices are checked before triangles are
 * read, and a mesh that fails gives a null shape with an error in the log. SetMesh bumps a
 * revision that feeds ShapeKey, which is how a new mesh is told from the old one.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SoupBuilder.h"

namespace physics {

using engine::Vec3;

namespace {

// Bullet's mesh shape points at its triangles; this one keeps them with it (the store is
// built before the shape and freed after it).
struct MeshStore {
    std::unique_ptr<btTriangleMesh> mesh;
};
// The order of the bases matters: with MeshStore second, the Bullet base would be handed a pointer
// from a store not yet constructed.
class OwningMeshShape : private MeshStore, public btBvhTriangleMeshShape {
public:
    // By the time the second base is built `m` has been moved from, so the pointer is read from
    // the stored `mesh`.
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshStore{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::Reflect(engine::TypeBuilder<MeshCollider>& t) {
    t.Base<engine::Collider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // Without this, a new mesh with the same counts would give the same ShapeKey as the old one.
    ++revision_;
    // Queries before the next physics step see the new mesh too.
    if (PhysicsWorld* w = world()) w->MarkDirty(*this);
}

bool MeshCollider::Valid(std::string& why) const {
    // `why` is written only on failure and worded to follow "it" in BuildShape's message, as in
    // "it needs three indices a triangle, found 7".
    if (triangles.empty() || triangles.size() % 3 != 0) {
        why = "needs three indices a triangle, found " + std::to_string(triangles.size());
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            why = "index " + std::to_string(i) + " is outside its " + std::to_string(vertices.size()) +
                  " vertices";
            return false;
        }
    return true;
}

namespace {
std::string Where(const MeshCollider& m) {
    return "MeshCollider on '" + (m.owner() ? m.owner()->Path() : std::string("?")) + "'";
}
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::BuildHull(Vec3 worldScale) const {
    if (vertices.size() < 4) {
        engine().log.Error(Where(*this) + " has no hull: it needs at least 4 vertices");
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // The scale is baked into the points. Passing false puts off the bounds update, so
    // recalcLocalAabb has to follow once all points are in.
    for (const Vec3& v : vertices) hull->addPoint(ToBt(Vec3::Scale(v, worldScale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vec3 worldScale) const {
    if (convex) return BuildHull(worldScale);
    std::string why;
    if (!Valid(why)) {
        engine().log.Error(Where(*this) + " cannot be used: it " + why);
        return nullptr;
    }
    // 32-bit indices let the mesh go past 65536 vertices; vertices are stored as three floats, not
    // four.
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    auto at = [&](std::size_t i) {
        return ToBt(Vec3::Scale(vertices[static_cast<std::size_t>(triangles[i])], worldScale));
    };
    // The last argument merges equal corners, so neighbouring triangles share vertices in Bullet's
    // copy.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        mesh->addTriangle(at(i), at(i + 1), at(i + 2), true);
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildBodyShape(Vec3 worldScale, bool moving) const {
    // A mesh already marked convex gets its hull from BuildShape without the warning.
    if (moving && !convex) {
        engine().log.Warning(Where(*this) +
                             " is carried by a moving rigid body, which only takes hulls: its hull is used");
        return BuildHull(worldScale);
    }
    return BuildShape(worldScale);
}

void MeshCollider::ShapeKey(std::vector<float>& out) const {
    // Only the revision and counts stand for the mesh, so moving a vertex in place leaves the key
    // as it was; go through SetMesh instead.
    out.insert(out.end(), {static_cast<float>(revision_), static_cast<float>(vertices.size()),
                           static_cast<float>(triangles.size()), convex ? 1.0f : 0.0f});
}

void MeshCollider::AppendTriangles(TriangleSoup& out) const {
    std::string why;
    if (!Valid(why)) return;
    const engine::Object& o = *owner();
    Vec3 s = WorldScale(o);
    // A mirrored object turns its faces inside out.
    bool flip = s.x * s.y * s.z < 0;
    // The soup may already hold other colliders' vertices, so indices shift by its size before
    // ours are added. With 8 there, triangle 0, 1, 2 becomes 8, 9, 10, or 8, 10, 9 when mirrored.
    int base = static_cast<int>(out.vertices.size());
    for (const Vec3& v : vertices) out.vertices.push_back(o.TransformPoint(v));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        out.indices.push_back(base + triangles[i]);
        out.indices.push_back(base + triangles[flip ? i + 2 : i + 1]);
        out.indices.push_back(base + triangles[flip ? i + 1 : i + 2]);
    }
}

}  // namespace physics
