#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace physics {
struct TriangleSoup;
}

namespace navigation {

// Where a mesh query landed.
struct NavMeshHit {
    engine::Vec3 position;
    float distance = 0;  // from the query point to `position`
    bool hit = false;
};

enum class NavMeshPathStatus {
    PathComplete = 0,  // reaches the end point
    PathPartial = 1,   // ends at the reachable point closest to the end point
    PathInvalid = 2,   // no path (no mesh, or an end point off the mesh)
};

struct NavMeshPath {
    std::vector<engine::Vec3> corners;  // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

// The walking agent the mesh is carved for, and the voxel grid it is built on. Scenes set
// them under the "navigation" key of their settings; anything left out keeps its default.
struct NavMeshSettings {
    float agentRadius = 0.5f;     // "agentRadius": clearance kept from walls and obstacles
    float agentHeight = 2.0f;     // "agentHeight": headroom needed
    float agentClimb = 0.4f;      // "agentClimb": highest step walked up
    float agentMaxSlope = 45.0f;  // "agentMaxSlope" (or "agentSlope"): steepest walkable slope, degrees
    float cellSize = 0;           // "cellSize": voxel width; 0 picks half the radius or less (0.05 to 0.3)
    float cellHeight = 0;         // "cellHeight": voxel height; 0 picks half the cell size, at most 0.05
    int tileSize = 64;            // "tileSize": cells along a tile side
    float minRegionArea = 2.0f;   // "minRegionArea": smaller walkable islands are dropped (square units)
    int layerMask = ~0;           // "layerMask": layers whose static colliders are walked on
    // "searchExtents": half size of the box in which path end points, destinations and agent
    // placements look for the mesh.
    engine::Vec3 searchExtents{2, 4, 2};

    bool operator==(const NavMeshSettings&) const = default;

    // Reads the "navigation" block of a scene's settings. A key of the wrong kind or out of
    // range is logged and keeps its default.
    static NavMeshSettings FromSceneSettings(const nlohmann::json& sceneSettings, engine::Log& log);
};

// A built navigation mesh and its query object. Built from world-space triangles; queries
// are exact nearest-point and shortest-corridor searches.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null when the triangles give no walkable surface; `error` then says why. Tiles whose
    // triangles and settings an earlier build in this process met already are taken from it,
    // byte for byte as built then.
    static std::unique_ptr<NavMesh> Build(const physics::TriangleSoup& soup, const NavMeshSettings& settings,
                                          std::string& error);
    // Lets go of the tiles kept for later builds.
    static void ForgetBuiltTiles();

    // The built mesh as bytes, and back: what the on-disk cache keeps. FromBytes refuses
    // (null, with `error`) anything that is not exactly such bytes, checksum included.
    std::string ToBytes() const;
    static std::unique_ptr<NavMesh> FromBytes(const std::string& bytes, const NavMeshSettings& settings,
                                              std::string& error);
    // A key for the geometry and settings a mesh is built from (a cache's file name).
    static std::string Key(const physics::TriangleSoup& soup, const NavMeshSettings& settings);

    // The mesh point nearest to `source` (straight-line distance), within `maxDistance`.
    bool SamplePosition(engine::Vec3 source, NavMeshHit& hit, float maxDistance) const;
    // The nearest mesh point within the box of `halfExtents` around `point`.
    bool ProjectPoint(engine::Vec3 point, engine::Vec3 halfExtents, NavMeshHit& hit) const;
    // Shortest path between the mesh points nearest to `from` and `to` (each within the
    // settings' search extents). True for a complete or partial path.
    bool CalculatePath(engine::Vec3 from, engine::Vec3 to, NavMeshPath& path) const;

    const NavMeshSettings& settings() const { return settings_; }
    int tileCount() const;
    int polygonCount() const;
    engine::Vec3 boundsMin() const { return bmin_; }
    engine::Vec3 boundsMax() const { return bmax_; }

    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh();
    NavMeshSettings settings_;
    engine::Vec3 bmin_, bmax_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

// --- the running game's mesh (the one of the engine's active scene) ---

// The nearest point of the mesh to `source` within `maxDistance`; false (hit.hit false) when
// there is none or the scene has no mesh.
bool SamplePosition(engine::Engine& engine, engine::Vec3 source, NavMeshHit& hit, float maxDistance);
// Corners of the shortest path from `from` to `to`; false, with no corners, when there is no
// path. A partial path (the end cut off from the start) counts as found.
bool CalculatePath(engine::Engine& engine, engine::Vec3 from, engine::Vec3 to,
                   std::vector<engine::Vec3>& corners);
bool CalculatePath(engine::Engine& engine, engine::Vec3 from, engine::Vec3 to, NavMeshPath& path);

// Whether the active scene has a mesh.
bool HasNavMesh(engine::Engine& engine);
// Builds the mesh again from the active scene's static geometry now (after the scenery has
// changed). False when the scene gives no walkable surface.
bool RebuildNavMesh(engine::Engine& engine);

}  // namespace navigation
