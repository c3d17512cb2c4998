/*
 * Turns a triangle soup into a tiled Detour navigation mesh, stores and restores that mesh as
 * bytes, and answers nearest-point and path queries on it. Build filters the triangles, sizes a
 * tile grid and sorts the triangles into tiles; a tile's bytes then come from the process-wide
 * TileMemo or, on a miss, from TileBuilder, which runs the Recast steps in order. FromBytes
 * reaches the same state from the output of ToBytes, checking it before Detour sees it. Both
 * attach the query last, and path finding and projection go through that query and the mesh's
 * filter. The engine-level functions at the end ask the engine's NavigationWorld for its current
 * mesh and fail when there is none.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshInternal.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/StaticGeometry.h"

namespace navigation {

// Key also hashes the vertices as raw bytes, so padding inside Vec3 would put undefined bytes into
// the hash.
static_assert(sizeof(engine::Vec3) == 3 * sizeof(float), "vertices are handed to Recast as plain floats");

namespace {

// Longest polygon corridor CalculatePath can hold. Detour cuts a longer one off, its last polygon
// is then not the target's, and the path is reported as partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
// Size of the query's search node pool. A search that runs out of nodes gives the best corridor
// found so far, which again ends as a partial path.
constexpr int kQueryNodes = 8192;
// Detour's own limit per polygon is 6 as well; it refuses tile data made with more.
constexpr int kMaxVertsPerPoly = 6;

bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Walkable geometry further out than this is left out; a grid wider than kMaxGridCells cells
// is refused before its size is taken as an int.
constexpr float kWorldLimit = 100000.0f;
constexpr double kMaxGridCells = 1e6;
// The most voxel cells one build rasterises, every tile with its border counted: our islands
// take about a third of it; past it a build runs for minutes (a long strip at a fine cell size).
constexpr long long kMostBuildCells = 1LL << 26;
bool InWorld(engine::Vec3 v) {
    return std::abs(v.x) <= kWorldLimit && std::abs(v.y) <= kWorldLimit && std::abs(v.z) <= kWorldLimit;
}

engine::Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

// Takes the free function as a template argument, so the deleter has no state, and each early
// return in TileBuilder::Build releases the Recast objects made so far.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Smallest power of two not below v: the shifts copy the top bit of v - 1 into all lower bits, and
// adding one carries over. 5 becomes 4 (100), then 111, then 8; 8 stays 8. Zero wraps round and
// gives 0, so callers pass at least 1.
unsigned NextPow2(unsigned v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Rounds down, so it is exact only for powers of two, which is what Build passes after NextPow2.
// Both 0 and 1 give 0.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// The settings with the automatic cell sizes filled in.
// Cells half the radius wide (or a whole fraction of it) keep the clearance true to the
// radius; the mesh lies up to a cell height above the ground, so cells stay shallow to keep
// agents' feet down.
NavMeshSettings Resolved(NavMeshSettings s) {
    if (s.cellSize <= 0) {
        s.cellSize = s.agentRadius / 2.0f;
        // Radius 0.5 gives 0.25 at once. Radius 2 starts at 1.0 and goes through 0.67, 0.5, 0.4
        // and 0.33 to 0.286, a seventh of it, so a whole number of cells still spans the radius.
        for (int parts = 3; s.cellSize > 0.3f; ++parts)
            s.cellSize = s.agentRadius / static_cast<float>(parts);
        // A radius of 0 would give cells of no width, and the grid size is a division by this
        // value.
        s.cellSize = std::max(s.cellSize, 0.05f);
    }
    // Half the cell size, at most 0.05: cells 0.25 wide get 0.05, cells 0.05 wide get 0.025.
    if (s.cellHeight <= 0) s.cellHeight = std::min(s.cellSize / 2.0f, 0.05f);
    return s;
}

// Recast rasterises surfaces, not volumes: ground running through the inside of a closed
// collider (a tower sunk into a slope, a rock resting on the ground) would be walkable in
// there. Going up from such a floor, a ray leaves the solid through more up-facing surfaces
// than it enters through down-facing ones; floors inside something are dropped.
void DropEnclosedFloors(rcCompactHeightfield& chf, const float* verts, const std::vector<int>& tris) {
    // Works in three passes: find where a vertical line through each cell meets the triangles,
    // group those crossings by cell, then add up the signs above each walkable span. Ground at
    // height 1 inside a box from 0 to 4 has only the box's top (+1) above it and is dropped; under
    // a slab with its underside at 4.5 and top at 5 the sum is 0 and the floor stays. This relies
    // on solids being closed and wound to face outwards.
    const int w = chf.width, h = chf.height;
    const float cs = chf.cs;
    // Samples sit a little off the cell centres, so they never fall exactly on a shared edge
    // of two triangles (and count twice).
    const float jx = 0.01234f * cs, jz = 0.02345f * cs;
    // Every crossing in one list, then grouped by cell: a list per cell would cost an
    // allocation for each of the millions of cells a big scene has.
    struct Crossing {
        // Index of the cell in the grid, row by row along x.
        std::size_t cell;
        float y;
        // +1 where the surface faces up (a rising ray leaves a solid), -1 where it faces down (it
        // enters one).
        int sign;
    };
    std::vector<Crossing> found;
    // The same order as Recast's own cell array, which is read below with x + z * w.
    auto cell = [w](int x, int z) {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    };
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const float* a = &verts[static_cast<std::ptrdiff_t>(tris[t]) * 3];
        const float* b = &verts[static_cast<std::ptrdiff_t>(tris[t + 1]) * 3];
        const float* c = &verts[static_cast<std::ptrdiff_t>(tris[t + 2]) * 3];
        const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                    e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Cross product of the two edges. Its y part tells whether the triangle faces up or down,
        // its length is twice the area.
        const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                            e0[0] * e1[1] - e0[1] * e1[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Measured against the normal's length, so the test depends on the slope and not on the
        // triangle's size. It also keeps the divisor d below, which equals -n[1], from being zero;
        // triangles without area are skipped by the first half.
        if (len <= 0 || std::abs(n[1]) < 1e-4f * len) continue;  // upright: no vertical ray crosses it
        const int sign = n[1] > 0 ? 1 : -1;
        const float minx = std::min({a[0], b[0], c[0]}), maxx = std::max({a[0], b[0], c[0]});
        const float minz = std::min({a[2], b[2], c[2]}), maxz = std::max({a[2], b[2], c[2]});
        // First and last cells whose sample point can lie within the triangle's box. Leaving the
        // small offset aside, with cells 1 wide from 0, a span from 2.2 to 4.4 gives ceil(1.7) = 2
        // and floor(3.9) = 3, whose samples are at 2.5 and 3.5. The clamp is needed because
        // triangles reach beyond the tile.
        const int x0 = std::max(0, static_cast<int>(std::ceil((minx - chf.bmin[0] - jx) / cs - 0.5f)));
        const int x1 = std::min(w - 1, static_cast<int>(std::floor((maxx - chf.bmin[0] - jx) / cs - 0.5f)));
        const int z0 = std::max(0, static_cast<int>(std::ceil((minz - chf.bmin[2] - jz) / cs - 0.5f)));
        const int z1 = std::min(h - 1, static_cast<int>(std::floor((maxz - chf.bmin[2] - jz) / cs - 0.5f)));
        // A triangle that slips between the sample points crosses no line and adds nothing.
        if (x0 > x1 || z0 > z1) continue;
        // Barycentric coordinates in the ground plane.
        const float d = e0[0] * e1[2] - e1[0] * e0[2];
        for (int z = z0; z <= z1; ++z) {
            const float pz = chf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs + jz - a[2];
            for (int x = x0; x <= x1; ++x) {
                const float px = chf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs + jx - a[0];
                // u and v are the weights of corners b and c, so the sample lies inside when
                // neither is negative and they add up to at most 1. The same weights give the
                // height of the crossing below.
                const float u = (px * e1[2] - e1[0] * pz) / d;
                const float v = (e0[0] * pz - px * e0[2]) / d;
                if (u < 0 || v < 0 || u + v > 1) continue;
                found.push_back({cell(x, z), a[1] + u * e0[1] + v * e1[1], sign});
            }
        }
    }
    // With no crossings nothing can enclose a floor, and the areas stay as they are.
    if (found.empty()) return;
    // Where each cell's crossings start in `byCell` (a counting sort: the order within a cell
    // does not matter, only the sum of signs above a floor).
    std::vector<std::uint32_t> first(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) + 1, 0);
    // Counts go one place further on, so the running sum below turns them into start offsets:
    // cells with 2, 0 and 3 crossings give 0, 2, 2, 5, and cell i owns the range from first[i] to
    // first[i + 1].
    for (const Crossing& k : found) ++first[k.cell + 1];
    for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    std::vector<std::pair<float, int>> byCell(found.size());
    {
        // A second copy of the offsets moves forward as cells fill up; first itself must stay
        // unchanged, as the last pass reads the ranges from it.
        std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
        for (const Crossing& k : found) byCell[next[k.cell]++] = {k.y, k.sign};
    }
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            // Worked out before the loop below declares its own `cell`, which hides the lambda of
            // that name.
            const std::size_t at = cell(x, z);
            const std::span<const std::pair<float, int>> column(byCell.data() + first[at],
                                                                first[at + 1] - first[at]);
            if (column.empty()) continue;
            const rcCompactCell& cell = chf.cells[x + z * w];
            for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                // Spans already ruled out, by slope or by the filters run earlier, need no test.
                if (chf.areas[i] == RC_NULL_AREA) continue;
                // A span's top lies at or just above the surface that made it.
                const float floor =
                    chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch + 0.25f * chf.ch;
                // The quarter cell added to the floor keeps the surface that made the span out of
                // its own sum. With cells 0.05 high from 0, a surface at 1.02 gives a span top of
                // 1.05 and a floor of 1.0625, so its crossing counts as below.
                int balance = 0;
                for (const auto& [y, sign] : column)
                    if (y > floor) balance += sign;
                if (balance > 0) chf.areas[i] = RC_NULL_AREA;
            }
        }
    }
}

// FNV-1a over bytes: the kept tiles' keys and the mesh cache's checksum.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    // Passing an earlier result as h continues that hash over more data; NavMesh::Key chains its
    // four parts this way.
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// One tile of the grid: Recast over the triangles that touch it, then Detour's tile data.
// Tiles built before, by everything their build reads: the settings, the tile's place in the
// grid and the corners of its triangles in order. A scene loaded again, or a building placed,
// builds only the tiles whose triangles changed and takes the others' bytes as they were
// built. Shared by every engine of the process; forgotten whole past its size.
class TileMemo {
public:
    // A function-local static: made on first use, and the language has concurrent first calls wait
    // until it is built.
    static TileMemo& Of() {
        static TileMemo memo;
        return memo;
    }
    // Hashes the floats as raw bytes, matching the memcmp in Find: keys that differ in any bit,
    // even 0 and -0, count as different.
    static std::uint64_t Hash(const std::vector<float>& key) {
        return Fnv1a(key.data(), key.size() * sizeof(float));
    }
    // The tile built from `key` before, copied out for Detour (null: nothing walkable there).
    bool Find(const std::vector<float>& key, std::uint64_t hash, unsigned char*& data, int& size) {
        std::lock_guard lock(mutex_);
        // Different keys may share a hash, so the entries under it are compared in full. A wrong
        // match would put another tile's surface into the mesh.
        auto [from, to] = tiles_.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            const Tile& t = it->second;
            if (t.key.size() != key.size() ||
                std::memcmp(t.key.data(), key.data(), key.size() * sizeof(float)) != 0)
                continue;
            // A tile kept with no bytes is a hit too: it returns true with null data, which saves
            // building an empty tile again.
            data = nullptr;
            size = static_cast<int>(t.data.size());
            if (size > 0) {
                // Allocated with dtAlloc because the mesh will release it with dtFree. The copy
                // belongs to the caller, and the memo's own bytes stay untouched by what Detour
                // writes into a tile. If the allocation fails it counts as a miss and the caller
                // builds the tile.
                data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
                if (!data) return false;
                std::memcpy(data, t.data.data(), t.data.size());
            }
            return true;
        }
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        tiles_.clear();
        bytes_ = 0;
    }
    // Stores a copy of a freshly built tile; the caller keeps ownership of data. Null data with
    // size 0 records that nothing is walkable there.
    void Keep(std::vector<float> key, std::uint64_t hash, const unsigned char* data, int size) {
        std::lock_guard lock(mutex_);
        const std::size_t bytes = key.size() * sizeof(float) + static_cast<std::size_t>(size);
        // A tile larger than the whole budget would empty the store and still not fit.
        if (bytes > kMostBytes) return;
        // With 60 MiB held, a tile of 5 MiB would make 65, so everything goes and the count
        // restarts at 5. There is no order of use to keep up, at the price of rebuilding tiles
        // that are still wanted.
        if (bytes_ + bytes > kMostBytes) {
            tiles_.clear();
            bytes_ = 0;
        }
        Tile t{std::move(key), std::vector<unsigned char>(data, data + size)};
        tiles_.emplace(hash, std::move(t));
        bytes_ += bytes;
    }

private:
    static constexpr std::size_t kMostBytes = 64u << 20;
    struct Tile {
        // The full key, not just its hash, so that Find can tell colliding tiles apart.
        std::vector<float> key;
        std::vector<unsigned char> data;
    };
    // Guards tiles_ and bytes_ together, and only for the length of one call: a tile is built
    // outside the lock, between Find and Keep.
    std::mutex mutex_;
    std::unordered_multimap<std::uint64_t, Tile> tiles_;
    // Key and data bytes of the entries in tiles_; it must be reset wherever the map is cleared.
    std::size_t bytes_ = 0;
};

// Carries what the tiles of one build share. It only refers to the settings and the vertices, so
// both must outlive it; NavMesh::Build keeps them on its own stack or in the soup while it loops
// over the tiles.
struct TileBuilder {
    const NavMeshSettings& s;
    const float* verts;
    int vertCount;
    // Bounds of the whole mesh, not of one tile; Build works out each tile's box from them.
    float bmin[3], bmax[3];
    // False switches off Recast's logging and timers; failures are reported through error instead.
    rcContext ctx{false};

    // Null data with an empty error for a tile with nothing walkable.
    bool Build(int tx, int ty, const std::vector<int>& tris, unsigned char*& data, int& size,
               std::string& error) {
        data = nullptr;
        size = 0;
        rcConfig cfg{};
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentMaxSlope;
        // Sizes turn into whole cells to the agent's disadvantage: height and radius round up,
        // climb rounds down. A radius of 0.5 with cells 0.3 wide becomes 2 cells, or 0.6. Recast
        // needs a walkable height of at least 3 cells.
        cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        // From square units to cells: 2 square units with cells 0.25 wide are 32 cells.
        // mergeRegionArea below is already in cells.
        cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
        cfg.mergeRegionArea = 400;
        cfg.maxVertsPerPoly = kMaxVertsPerPoly;
        cfg.tileSize = s.tileSize;
        // The tile is built with a margin, so that erosion and regions at its edge see the
        // neighbouring ground and adjoining tiles line up. NavMesh::Build works out the same
        // margin when it hands out triangles, and the two must stay equal.
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        cfg.detailSampleDist = cfg.cs * 6.0f;
        cfg.detailSampleMaxError = cfg.ch;

        const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        // The tile's own area widened by the margin on each side. With 64 cells of 0.25 and a
        // margin of 5 cells, tile 1 covers 14.75 to 33.25 from the mesh's corner instead of 16 to
        // 32. The height range is that of the whole mesh.
        cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - border;
        cfg.bmin[1] = bmin[1];
        cfg.bmin[2] = bmin[2] + static_cast<float>(ty) * tileWorld - border;
        cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
        cfg.bmax[1] = bmax[1];
        cfg.bmax[2] = bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

        const int triCount = static_cast<int>(tris.size() / 3);
        Heightfield solid(rcAllocHeightfield());
        if (!solid ||
            !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return error = "out of memory for the height field", false;
        // Zero is Recast's unwalkable area, and the marking below only changes triangles that are
        // flat enough. Steep ones are still rasterised, so they block the way as walls.
        std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris.data(), triCount,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris.data(), areas.data(), triCount, *solid,
                                  cfg.walkableClimb))
            return error = "the triangles could not be rasterised", false;
        // This filter goes before the ledge filter because it makes spans walkable again over low
        // steps and would undo the ledge filter's work.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

        CompactHeightfield chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return error = "the compact height field could not be built", false;
        // Everything from here on reads the compact field, so the larger one is freed early.
        solid.reset();
        // Comes before the erosion, so that the agent's clearance is also kept from the edges of
        // the floors removed here.
        DropEnclosedFloors(*chf, verts, tris);
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
            return error = "the walkable area could not be eroded", false;
        // The region step below grows its regions from these distances.
        if (!rcBuildDistanceField(&ctx, *chf)) return error = "the distance field could not be built", false;
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return error = "the regions could not be built", false;

        ContourSet cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
            return error = "the contours could not be built", false;
        // Nothing walkable here is a success: data stays null, and the caller remembers the tile
        // as empty.
        if (cset->nconts == 0) return true;

        PolyMesh pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
            return error = "the polygon mesh could not be built", false;
        PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                             cfg.detailSampleMaxError, *dmesh))
            return error = "the detail mesh could not be built", false;
        if (pmesh->npolys == 0) return true;
        // Detour indexes a tile's vertices with 16 bits and would refuse the tile; testing here
        // lets the message name the setting to change.
        if (pmesh->nverts >= 0xffff)
            return error = "a tile has too many vertices; use a smaller \"tileSize\"", false;

        for (int i = 0; i < pmesh->npolys; ++i) {
            // Detour's default filter passes only polygons with a flag set, so a polygon left at 0
            // can never be walked on. The flag has to be read off the area before the next line
            // replaces it.
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
            if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        }

        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        // These three are in world units, unlike the whole cells in cfg.
        p.walkableHeight = s.agentHeight;
        p.walkableRadius = s.agentRadius;
        p.walkableClimb = s.agentClimb;
        p.tileX = tx;
        p.tileY = ty;
        p.tileLayer = 0;
        // Recast has already taken the margin off these bounds, so they are the tile's own area
        // and adjoin the next tile's.
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        // On success data is a dtAlloc block that the caller owns until a mesh takes it over.
        if (!dtCreateNavMeshData(&p, &data, &size)) return error = "the tile data could not be made", false;
        return true;
    }
};

}  // namespace

// ------------------------------------------------------------------ settings

NavMeshSettings NavMeshSettings::FromSceneSettings(const nlohmann::json& sceneSettings, engine::Log& log) {
    // Starts from the defaults and overwrites one setting per valid key, so one bad value costs
    // only itself and a warning. A scene without the section gets the defaults silently.
    NavMeshSettings s;
    if (!sceneSettings.is_object()) return s;
    auto found = sceneSettings.find("navigation");
    if (found == sceneSettings.end()) return s;
    if (!found->is_object()) {
        log.Warning("Scene setting \"navigation\" must be an object; the default agent is used");
        return s;
    }
    auto bad = [&log](const std::string& key, const std::string& want) {
        log.Warning("Scene setting navigation." + key + " must be " + want + "; the default is kept");
    };
    // Both ends of the range are allowed. A value that is not a number, not finite or out of range
    // leaves out untouched.
    auto number = [&](const std::string& key, float& out, float min, float max, const char* want) {
        const auto& v = (*found)[key];
        if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min &&
            v.get<double>() <= max)
            out = v.get<float>();
        else
            bad(key, want);
    };
    for (auto it = found->begin(); it != found->end(); ++it) {
        const std::string& key = it.key();
        if (key == "agentRadius") {
            number(key, s.agentRadius, 0, 50, "a number from 0 to 50");
        } else if (key == "agentHeight") {
            number(key, s.agentHeight, 0.05f, 100, "a number from 0.05 to 100");
        } else if (key == "agentClimb") {
            number(key, s.agentClimb, 0, 100, "a number from 0 to 100");
        } else if (key == "agentMaxSlope" || key == "agentSlope") {
            // Two spellings of one setting. The JSON object is walked in key order, so where a
            // scene has both, agentSlope comes later and wins.
            number(key, s.agentMaxSlope, 0, 89.9f, "an angle from 0 to 89.9 degrees");
        } else if (key == "cellSize") {
            number(key, s.cellSize, 0, 10, "a number from 0 (automatic) to 10");
            // Zero must stay zero, since Resolved reads it as automatic; a tiny size such as 0.004
            // is raised to 0.01.
            if (s.cellSize > 0 && s.cellSize < 0.01f) s.cellSize = 0.01f;
        } else if (key == "cellHeight") {
            number(key, s.cellHeight, 0, 10, "a number from 0 (automatic) to 10");
            if (s.cellHeight > 0 && s.cellHeight < 0.01f) s.cellHeight = 0.01f;
        } else if (key == "minRegionArea") {
            number(key, s.minRegionArea, 0, 1e6f, "a number of square units, 0 or more");
        } else if (key == "tileSize") {
            // Only JSON integers count: 64 is taken, 64.0 is refused.
            if (it->is_number_integer() && it->get<long long>() >= 16 && it->get<long long>() <= 1024)
                s.tileSize = it->get<int>();
            else
                bad(key, "a whole number from 16 to 1024");
        } else if (key == "layerMask") {
            // A mask may be written signed or unsigned: -1 and 4294967295 both end up as all 32
            // bits set.
            if (it->is_number_integer() && it->get<long long>() >= INT32_MIN &&
                it->get<long long>() <= UINT32_MAX)
                s.layerMask = static_cast<int>(static_cast<std::uint32_t>(it->get<long long>()));
            else
                bad(key, "a whole number (bit N for layer N)");
        } else if (key == "searchExtents") {
            const auto& v = *it;
            bool ok = v.is_array() && v.size() == 3;
            // Once ok is false the loop stops, so elements are read only from an array known to
            // hold three.
            for (std::size_t i = 0; ok && i < 3; ++i)
                ok = v[i].is_number() && v[i].get<double>() > 0 && v[i].get<double>() < 1e6;
            if (ok)
                s.searchExtents = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            else
                bad(key, "[x, y, z] of positive numbers");
        } else {
            log.Warning("Scene setting navigation." + key + " is not known and is ignored");
        }
    }
    return s;
}

// ------------------------------------------------------------------ building

NavMesh::NavMesh() = default;

// The query refers to the mesh, so it goes first. Both free functions accept null, which matters
// when a build gives up halfway. Freeing the mesh also frees its tiles' data, as they were added
// with DT_TILE_FREE_DATA.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Returns null on failure. A mesh can also come back together with a non-empty error that tells of
// left-out triangles, so success is judged by the pointer and not by the text.
std::unique_ptr<NavMesh> NavMesh::Build(const physics::TriangleSoup& soup, const NavMeshSettings& settings,
                                        std::string& error) {
    error.clear();
    const NavMeshSettings s = Resolved(settings);
    const int vertCount = static_cast<int>(soup.vertices.size());

    // Keep the triangles Recast can use: whole, in range, finite and within the world (far
    // out, floats are too coarse for the rasteriser, whose clipping then overruns its buffers).
    std::vector<int> tris;
    tris.reserve(soup.indices.size());
    int dropped = 0, outside = 0;
    for (std::size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
        int a = soup.indices[i], b = soup.indices[i + 1], c = soup.indices[i + 2];
        // The indices are tested first and the && stops there, so the vertices below are only read
        // with indices in range.
        bool ok = a >= 0 && b >= 0 && c >= 0 && a < vertCount && b < vertCount && c < vertCount;
        ok = ok && Finite(soup.vertices[a]) && Finite(soup.vertices[b]) && Finite(soup.vertices[c]);
        if (!ok) {
            ++dropped;
            continue;
        }
        if (!InWorld(soup.vertices[a]) || !InWorld(soup.vertices[b]) || !InWorld(soup.vertices[c])) {
            ++outside;
            continue;
        }
        // Kept triangles go on using the soup's vertex indices; the vertices themselves are
        // neither copied nor renumbered.
        tris.insert(tris.end(), {a, b, c});
    }
    if (dropped > 0 || soup.indices.size() % 3 != 0)
        error = std::to_string(dropped) + " malformed triangles were left out; ";
    if (outside > 0)
        error += std::to_string(outside) + " triangles beyond " +
                 std::to_string(static_cast<int>(kWorldLimit)) + " m of the origin were left out; ";
    if (tris.empty()) {
        error += "there are no triangles to walk on";
        return nullptr;
    }

    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    float bmax[3] = {-bmin[0], -bmin[1], -bmin[2]};
    // Goes over the corners of kept triangles, so stray or rejected vertices cannot stretch the
    // grid.
    for (int idx : tris) {
        const engine::Vec3& v = soup.vertices[static_cast<std::size_t>(idx)];
        bmin[0] = std::min(bmin[0], v.x), bmin[1] = std::min(bmin[1], v.y), bmin[2] = std::min(bmin[2], v.z);
        bmax[0] = std::max(bmax[0], v.x), bmax[1] = std::max(bmax[1], v.y), bmax[2] = std::max(bmax[2], v.z);
    }
    // Headroom above the highest floor, so spans there are not cut off.
    bmax[1] += s.agentHeight;

    // The grid's size in cells, checked before any of it is turned into ints.
    const double cellsX = (static_cast<double>(bmax[0]) - bmin[0]) / s.cellSize;
    const double cellsZ = (static_cast<double>(bmax[2]) - bmin[2]) / s.cellSize;
    // Written as a negated "less than" so that NaN is refused too. A world 200000 wide passes with
    // cells of 0.25 (800000 cells) and is refused with cells of 0.1 (2000000).
    if (!(cellsX < kMaxGridCells && cellsZ < kMaxGridCells)) {
        error += "the walkable area is too large for the cell size; raise \"cellSize\"";
        return nullptr;
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    // Rounds up, so a last, partly filled tile is counted: 130 cells in tiles of 64 give 3.
    const int tw = std::max(1, (gw + s.tileSize - 1) / s.tileSize);
    const int th = std::max(1, (gh + s.tileSize - 1) / s.tileSize);
    // Tile and polygon numbers share 22 bits of Detour's 32-bit polygon reference, the rest
    // telling reused tiles apart. A grid of 5 by 4 is 20 tiles, rounded up to 32, so 5 bits go to
    // tiles and 17 to the polygons of each. The cap of 14 leaves at least 8 bits for polygons.
    const unsigned tileBits = std::min(Log2(NextPow2(static_cast<unsigned>(tw * th))), 14u);
    if (static_cast<long long>(tw) * th > (1LL << tileBits)) {
        error += "the walkable area is too large for the cell size (" + std::to_string(tw * th) +
                 " tiles); raise \"cellSize\" or \"tileSize\"";
        return nullptr;
    }
    const unsigned polyBits = 22 - tileBits;

    std::unique_ptr<NavMesh> nav(new NavMesh());
    // The resolved settings are kept, so the cell sizes read from the mesh are the ones it was
    // built with.
    nav->settings_ = s;
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    nav->filter_ = std::make_unique<dtQueryFilter>();
    dtNavMeshParams params{};
    // Tile coordinates count from this corner, the same one TileBuilder places its tiles by; with
    // different corners the tiles would land in the wrong place.
    rcVcopy(params.orig, bmin);
    params.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!nav->mesh_ || !nav->query_ || dtStatusFailed(nav->mesh_->init(&params))) {
        error += "the mesh could not be set up";
        return nullptr;
    }

    // Each triangle goes to every tile whose area, with its border, it overlaps.
    const float tileWorld = params.tileWidth;
    // Equals TileBuilder's borderSize in world units. Were it smaller, a tile would miss triangles
    // in its margin and its edge would not match the neighbour's.
    const float border =
        static_cast<float>(static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3) * s.cellSize;
    std::vector<std::vector<int>> perTile(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
    auto tile = [tw](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x);
    };
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float hi[2] = {-lo[0], -lo[1]};
        for (int k = 0; k < 3; ++k) {
            const engine::Vec3& v = soup.vertices[static_cast<std::size_t>(tris[t + k])];
            lo[0] = std::min(lo[0], v.x), lo[1] = std::min(lo[1], v.z);
            hi[0] = std::max(hi[0], v.x), hi[1] = std::max(hi[1], v.z);
        }
        // Uses the triangle's box, so a slanted triangle may also go to a tile it does not touch,
        // which costs time only. With tiles 16 wide and a margin of 1.25, a span from 15 to 20
        // gives tiles 0 and 1. The clamp catches the margin reaching past the grid.
        int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - border - bmin[0]) / tileWorld)), 0, tw - 1);
        int x1 = std::clamp(static_cast<int>(std::floor((hi[0] + border - bmin[0]) / tileWorld)), 0, tw - 1);
        int y0 = std::clamp(static_cast<int>(std::floor((lo[1] - border - bmin[2]) / tileWorld)), 0, th - 1);
        int y1 = std::clamp(static_cast<int>(std::floor((hi[1] + border - bmin[2]) / tileWorld)), 0, th - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto& list = perTile[tile(x, y)];
                list.insert(list.end(), {tris[t], tris[t + 1], tris[t + 2]});
            }
    }

    // Only tiles that hold triangles are rasterised, so empty stretches between islands do not
    // count against the limit.
    long long busyTiles = 0;
    for (const auto& list : perTile) busyTiles += list.empty() ? 0 : 1;
    // Cells along one side of a tile with its margin. With tiles of 64 cells, radius 0.5 and cells
    // of 0.25 this is 64 + 2 * 5 = 74, so 5476 cells a tile and room for 12255 busy tiles.
    const long long side =
        s.tileSize + 2LL * (static_cast<long long>(std::ceil(s.agentRadius / s.cellSize)) + 3);
    if (const long long cells = busyTiles * side * side; cells > kMostBuildCells) {
        error += "the walkable area is too large to build at this cell size (" + std::to_string(busyTiles) +
                 " tiles, " + std::to_string(cells) + " cells; at most " + std::to_string(kMostBuildCells) +
                 "); raise \"cellSize\" or lower \"tileSize\"";
        return nullptr;
    }

    TileBuilder builder{s, &soup.vertices[0].x, vertCount, {}, {}};
    rcVcopy(builder.bmin, bmin);
    rcVcopy(builder.bmax, bmax);
    // What every tile's build reads besides its own triangles.
    const float keyHead[] = {s.agentRadius, s.agentHeight, s.agentClimb,    s.agentMaxSlope,
                             s.cellSize,    s.cellHeight,  s.minRegionArea, static_cast<float>(s.tileSize),
                             bmin[0],       bmin[1],       bmin[2],         bmax[0],
                             bmax[1],       bmax[2]};
    std::vector<float> key;
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            const auto& list = perTile[tile(x, y)];
            if (list.empty()) continue;
            unsigned char* data = nullptr;
            int size = 0;
            // The mesh's bounds are part of each key because tiles are placed from them: a change
            // that moves the bounds misses for every tile, one inside them only for the tiles it
            // touches.
            key.assign(std::begin(keyHead), std::end(keyHead));
            key.push_back(static_cast<float>(x));
            key.push_back(static_cast<float>(y));
            // Coordinates go in, not indices, so the same triangles match even when the soup
            // numbers its vertices differently.
            for (int idx : list) {
                const engine::Vec3& v = soup.vertices[static_cast<std::size_t>(idx)];
                key.insert(key.end(), {v.x, v.y, v.z});
            }
            const std::uint64_t hash = TileMemo::Hash(key);
            if (!TileMemo::Of().Find(key, hash, data, size)) {
                std::string tileError;
                if (!builder.Build(x, y, list, data, size, tileError)) {
                    error += "tile " + std::to_string(x) + "," + std::to_string(y) + ": " + tileError;
                    return nullptr;
                }
                // Kept before addTile, because Detour writes its links into the tile's bytes when
                // adding it and the memo should hold them as built.
                TileMemo::Of().Keep(key, hash, data, data ? size : 0);
            }
            if (!data) continue;
            // With DT_TILE_FREE_DATA the mesh owns the bytes once the tile is added; when adding
            // fails they still belong to this function, hence the dtFree below.
            if (dtStatusFailed(nav->mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                error += "tile " + std::to_string(x) + "," + std::to_string(y) + " could not be added";
                return nullptr;
            }
        }
    }
    // Triangles were there, but slopes, clearance or headroom may have left none of them walkable.
    if (nav->polygonCount() == 0) {
        error += "no surface is walkable for this agent";
        return nullptr;
    }
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        error += "the query could not be set up";
        return nullptr;
    }
    // FindNearest limits its search box by these bounds; the top includes the headroom added
    // above.
    nav->bmin_ = ToVec(bmin);
    nav->bmax_ = ToVec(bmax);
    return nav;
}

namespace {

constexpr std::uint32_t kCacheMagic = 0x4d4e5743;  // "CWNM"
// Raising this makes FromBytes refuse bytes stored earlier, and it changes each Key as well, since
// the number is hashed there.
constexpr std::uint32_t kCacheVersion = 1;

// Appends the value's memory as it is, so it suits plain data only, and the bytes can be read back
// only where types have the same layout and byte order.
template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Moves `at` forward only when the value was there in full. That keeps `at` from passing the end,
// which the unsigned subtraction depends on.
template <class T>
bool Take(const std::string& in, std::size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

// The size Detour's builder gives a tile with these counts: a tile whose bytes say otherwise
// would send Detour reading past them.
std::size_t TileBytes(const dtMeshHeader& h) {
    // Detour pads each section of a tile to 4 bytes, so the sections are rounded one by one and
    // not in total. The counts must not be negative, as they are multiplied as unsigned sizes;
    // FromBytes tests that before calling.
    auto a = [](std::size_t n) { return static_cast<std::size_t>(dtAlign4(static_cast<int>(n))); };
    return a(sizeof(dtMeshHeader)) + a(sizeof(float) * 3 * h.vertCount) + a(sizeof(dtPoly) * h.polyCount) +
           a(sizeof(dtLink) * h.maxLinkCount) + a(sizeof(dtPolyDetail) * h.detailMeshCount) +
           a(sizeof(float) * 3 * h.detailVertCount) + a(sizeof(unsigned char) * 4 * h.detailTriCount) +
           a(sizeof(dtBVNode) * h.bvNodeCount) + a(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

}  // namespace

// Meshes already built are unaffected, as they own copies of their tiles; the next Build starts
// every tile from its triangles.
void NavMesh::ForgetBuiltTiles() { TileMemo::Of().Clear(); }

// A fixed-length name for the result of a build. The settings are resolved first, so an automatic
// cell size and the same size written out give one key. searchExtents and layerMask count here
// although no tile's build reads them.
std::string NavMesh::Key(const physics::TriangleSoup& soup, const NavMeshSettings& settings) {
    const NavMeshSettings s = Resolved(settings);
    std::uint64_t h = Fnv1a(soup.vertices.data(), soup.vertices.size() * sizeof(engine::Vec3));
    h = Fnv1a(soup.indices.data(), soup.indices.size() * sizeof(int), h);
    const float numbers[] = {s.agentRadius,     s.agentHeight,    s.agentClimb,    s.agentMaxSlope,
                             s.cellSize,        s.cellHeight,     s.minRegionArea, s.searchExtents.x,
                             s.searchExtents.y, s.searchExtents.z};
    h = Fnv1a(numbers, sizeof numbers, h);
    const int ints[] = {s.tileSize, s.layerMask, static_cast<int>(kCacheVersion)};
    h = Fnv1a(ints, sizeof ints, h);
    // Sixteen hex digits with leading zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Layout: magic, version and checksum of the body; then the mesh parameters, the bounds, the tile
// count, and for each tile its size followed by its bytes. FromBytes reads in exactly this order,
// so a change here needs one there and a new kCacheVersion.
std::string NavMesh::ToBytes() const {
    std::string body;
    const dtNavMeshParams* params = mesh_->getParams();
    Put(body, *params);
    Put(body, bmin_);
    Put(body, bmax_);
    // The const pointer selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh* m = mesh_;
    std::uint32_t tiles = 0;
    // Slots without a tile have no header. The loop below skips the same ones, so the count
    // matches what is written.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++tiles;
    Put(body, tiles);
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header) continue;
        const std::uint32_t size = static_cast<std::uint32_t>(t->dataSize);
        Put(body, size);
        body.append(reinterpret_cast<const char*>(t->data), size);
    }
    std::string out;
    Put(out, kCacheMagic);
    Put(out, kCacheVersion);
    Put(out, Fnv1a(body.data(), body.size()));
    return out + body;
}

// The bytes carry no agent settings, so the caller passes those the mesh was built with; path
// queries take their search extents from them.
std::unique_ptr<NavMesh> NavMesh::FromBytes(const std::string& bytes, const NavMeshSettings& settings,
                                            std::string& error) {
    std::size_t at = 0;
    std::uint32_t magic = 0, version = 0;
    std::uint64_t sum = 0;
    // Magic and version come before the checksum, so bytes of another kind or version are reported
    // as such and not as damaged.
    if (!Take(bytes, at, magic) || !Take(bytes, at, version) || !Take(bytes, at, sum) ||
        magic != kCacheMagic || version != kCacheVersion)
        return error = "not a navigation mesh of this version", nullptr;
    if (Fnv1a(bytes.data() + at, bytes.size() - at) != sum)
        return error = "its checksum does not match", nullptr;
    dtNavMeshParams params{};
    std::unique_ptr<NavMesh> nav(new NavMesh());
    std::uint32_t tiles = 0;
    if (!Take(bytes, at, params) || !Take(bytes, at, nav->bmin_) || !Take(bytes, at, nav->bmax_) ||
        !Take(bytes, at, tiles))
        return error = "it is cut short", nullptr;
    nav->settings_ = Resolved(settings);
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    nav->filter_ = std::make_unique<dtQueryFilter>();
    // The limit is Build's cap of 14 tile bits, and it is tested before init, which allocates its
    // tile table by this number.
    if (!nav->mesh_ || !nav->query_ || params.maxTiles <= 0 || params.maxTiles > (1 << 14) ||
        tiles > static_cast<std::uint32_t>(params.maxTiles) || dtStatusFailed(nav->mesh_->init(&params)))
        return error = "its mesh could not be set up", nullptr;
    for (std::uint32_t k = 0; k < tiles; ++k) {
        std::uint32_t size = 0;
        // Compares with the bytes left instead of adding size to `at`, so a huge size cannot wrap
        // round.
        if (!Take(bytes, at, size) || size < sizeof(dtMeshHeader) || bytes.size() - at < size)
            return error = "a tile is cut short", nullptr;
        dtMeshHeader header;
        // Copied out because a tile may start at any offset in the string, where reading it
        // through a dtMeshHeader pointer could be misaligned.
        std::memcpy(&header, bytes.data() + at, sizeof header);
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION ||
            header.vertCount < 0 || header.polyCount < 0 || header.maxLinkCount < 0 ||
            header.detailMeshCount < 0 || header.detailVertCount < 0 || header.detailTriCount < 0 ||
            header.bvNodeCount < 0 || header.offMeshConCount < 0 || TileBytes(header) != size)
            return error = "a tile is not one Detour made", nullptr;
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!data) return error = "out of memory", nullptr;
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        if (dtStatusFailed(
                nav->mesh_->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return error = "a tile could not be added", nullptr;
        }
    }
    // Leftover bytes mean that the tile count and the content disagree, so the whole is refused.
    if (at != bytes.size()) return error = "it has bytes past its tiles", nullptr;
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes)))
        return error = "its query could not be set up", nullptr;
    return nav;
}

int NavMesh::tileCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

// Counts polygons in the tiles present, whatever their flags; Build uses a total of zero to tell
// that nothing is walkable.
int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// ------------------------------------------------------------------ queries

namespace detail {

// Finds the polygon nearest to the point within a box of the given half extents. On failure ref is
// 0, and pos and distSqr are left unwritten.
bool FindNearest(const NavMesh& mesh, engine::Vec3 point, engine::Vec3 halfExtents, dtPolyRef& ref,
                 float* pos, float& distSqr) {
    ref = 0;
    if (!Finite(point) || !Finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0)
        return false;
    // Beyond the mesh's bounds the box finds nothing more; keep the tile range small.
    float center[3] = {point.x, point.y, point.z};
    const engine::Vec3 bmin = mesh.boundsMin(), bmax = mesh.boundsMax();
    const float lo[3] = {bmin.x, bmin.y, bmin.z}, hi[3] = {bmax.x, bmax.y, bmax.z};
    float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Enough to reach the far side of the mesh from the point, plus one unit. On a mesh from 0 to
    // 100 with the point at 30, an extent of 1000000 shrinks to 71 and still covers all of it.
    for (int i = 0; i < 3; ++i)
        ext[i] = std::min(ext[i], std::max(std::abs(center[i] - lo[i]), std::abs(center[i] - hi[i])) + 1.0f);
    NearestPoly nearest(mesh.query(), center);
    // The query also succeeds when the box holds no polygon, so the second test is what catches an
    // empty result.
    if (dtStatusFailed(mesh.query().queryPolygons(center, ext, &mesh.filter(), &nearest)) || !nearest.best)
        return false;
    ref = nearest.best;
    dtVcopy(pos, nearest.bestPoint);
    distSqr = nearest.bestDistSqr;
    return true;
}

}  // namespace detail

bool NavMesh::ProjectPoint(engine::Vec3 point, engine::Vec3 halfExtents, NavMeshHit& hit) const {
    hit = {};
    dtPolyRef ref = 0;
    float pos[3], d2 = 0;
    if (!detail::FindNearest(*this, point, halfExtents, ref, pos, d2)) return false;
    hit.position = ToVec(pos);
    hit.distance = std::sqrt(d2);
    hit.hit = true;
    return true;
}

bool NavMesh::SamplePosition(engine::Vec3 source, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    // Negated so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return false;
    NavMeshHit found;
    // ProjectPoint searches a box, whose corners lie further off than maxDistance. With a maximum
    // of 1, a point 0.8 away along both x and y is inside the box but 1.13 away, and is refused
    // here. It is held in found until then, so hit stays empty on failure.
    if (!ProjectPoint(source, {maxDistance, maxDistance, maxDistance}, found) || found.distance > maxDistance)
        return false;
    hit = found;
    return true;
}

// Moves both ends onto the mesh, finds the corridor of polygons between them and pulls a line
// tight through it; the corners are where that line bends, together with its ends. False leaves
// the path empty, while a partial path still returns true and is told apart by its status.
bool NavMesh::CalculatePath(engine::Vec3 from, engine::Vec3 to, NavMeshPath& path) const {
    path = {};
    dtPolyRef startRef = 0, endRef = 0;
    float spos[3], epos[3], d2 = 0;
    if (!detail::FindNearest(*this, from, settings_.searchExtents, startRef, spos, d2) ||
        !detail::FindNearest(*this, to, settings_.searchExtents, endRef, epos, d2))
        return false;
    if (!startRef || !endRef) return false;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, spos, epos, filter_.get(), polys.data(), &npolys,
                                        kMaxPathPolys)) ||
        npolys == 0)
        return false;
    // A corridor that does not end in the target's polygon is the closest approach found. The end
    // then moves to the nearest point on the last polygon, since the straight path must finish
    // inside the corridor.
    const bool partial = polys[static_cast<std::size_t>(npolys - 1)] != endRef;
    float end[3];
    dtVcopy(end, epos);
    if (partial) query_->closestPointOnPoly(polys[static_cast<std::size_t>(npolys - 1)], epos, end, nullptr);
    std::vector<float> straight(static_cast<std::size_t>(kMaxCorners) * 3);
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(spos, end, polys.data(), npolys, straight.data(), nullptr,
                                                nullptr, &ncorners, kMaxCorners)) ||
        ncorners == 0)
        return false;
    path.corners.reserve(static_cast<std::size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back(ToVec(&straight[static_cast<std::size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// ------------------------------------------------------------------ the running game

bool SamplePosition(engine::Engine& engine, engine::Vec3 source, NavMeshHit& hit, float maxDistance) {
    // Cleared here too, so that a caller without a mesh does not go on with an earlier hit.
    hit = {};
    const NavMesh* mesh = NavigationWorld::Of(engine).mesh();
    return mesh && mesh->SamplePosition(source, hit, maxDistance);
}

bool CalculatePath(engine::Engine& engine, engine::Vec3 from, engine::Vec3 to, NavMeshPath& path) {
    path = {};
    const NavMesh* mesh = NavigationWorld::Of(engine).mesh();
    return mesh && mesh->CalculatePath(from, to, path);
}

bool CalculatePath(engine::Engine& engine, engine::Vec3 from, engine::Vec3 to,
                   std::vector<engine::Vec3>& corners) {
    NavMeshPath path;
    bool found = CalculatePath(engine, from, to, path);
    // On failure path holds no corners, so the caller's list is emptied and keeps nothing from an
    // earlier call.
    corners = std::move(path.corners);
    return found;
}

bool HasNavMesh(engine::Engine& engine) { return NavigationWorld::Of(engine).mesh() != nullptr; }

bool RebuildNavMesh(engine::Engine& engine) { return NavigationWorld::Of(engine).BuildFromActiveScene(); }

}  // namespace navigation
