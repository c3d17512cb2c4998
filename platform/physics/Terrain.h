#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/physics/PhysicsCollider.h"

namespace engine {
class Engine;
}

namespace physics {

// Ground as a grid of heights: a collider, walkable geometry for the navigation mesh and a
// height query. The grid covers `size.x` by `size.z` from the object's position towards +x
// and +z; sample heights are 0 to 1 of `size.y` above the object. The samples come from
// content/terrain/<heightmap>.json ({"columns": C, "rows": R, "heights": [R rows of C]}) or,
// without a heightmap, from `columns`, `rows` and `heights` given in the scene. Terrain stands
// upright and unscaled whatever its object's rotation and scale.
class Terrain : public PhysicsCollider {
public:
    static constexpr std::string_view TypeName = "Terrain";
    static void Reflect(engine::TypeBuilder<Terrain>& t);

    std::string heightmap;
    engine::Vec3 size{100, 10, 100};
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;

    void Awake() override;

    // Replaces the samples (0 to 1 of size.y, `rowCount` rows of `columnCount`, rows along +z).
    // False (and an error line) when they do not make a grid of at least 2 by 2.
    bool SetHeights(int columnCount, int rowCount, std::vector<float> normalisedHeights);
    // Reads content/terrain/<name>.json; false (and an error line naming the file) when it
    // cannot be used, leaving the samples as they were.
    bool LoadHeightmap(const std::string& name);

    // World height of the surface at (x, z), on the same triangles the collider uses;
    // points outside the grid take the nearest edge.
    float HeightAt(float x, float z) const;
    // Upward unit normal of the surface at (x, z).
    engine::Vec3 NormalAt(float x, float z) const;
    bool Contains(float x, float z) const;
    // The active terrain whose grid covers (x, z), or null.
    static Terrain* At(engine::Engine& engine, float x, float z);

    int sampleColumns() const { return sampleColumns_; }
    int sampleRows() const { return sampleRows_; }

    std::unique_ptr<btCollisionShape> BuildShape(engine::Vec3 worldScale) const override;
    void ShapeKey(std::vector<float>& out) const override;
    void ShapePose(engine::Vec3 worldScale, engine::Vec3& position, engine::Quat& rotation) const override;
    void AppendTriangles(TriangleSoup& out) const override;
    bool CanJoinBody() const override { return false; }

private:
    // World-space corner of sample (column, row).
    engine::Vec3 Sample(int column, int row) const;
    float Grid(int column, int row) const;
    void EnsureSamples() const;
    void ReadSamples();
    void Range(float& low, float& high) const;

    // Sample heights, 0 to 1 of size.y, row by row; a flat grid when nothing gave any.
    mutable std::vector<float> grid_;
    // The lowest and highest sample, kept with the samples: the collider's pose asks every sync.
    mutable float gridLow_ = 0.0f;
    mutable float gridHigh_ = 0.0f;
    mutable int sampleColumns_ = 0;
    mutable int sampleRows_ = 0;
    int revision_ = 0;
    bool awake_ = false;
    mutable bool readBeforeAwake_ = false;
};

}  // namespace physics
