/*
 * Turns a grid of normalised heights into a Bullet heightfield, navigation triangles and height
 * and normal queries that agree on the same surface. Samples enter through SetHeights, directly or
 * by way of LoadHeightmap, and land in grid_ with their column and row counts. The queries and
 * shape builders call EnsureSamples first, because they may run before Awake, and then read that
 * shared grid. Grid, Sample and Range do not make that call, so their callers must. Cell sizes
 * divide by one less than the sample count, which is why grids below 2 by 2 are refused.
 */
#include "platform/physics/Terrain.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/StaticGeometry.h"

namespace physics {

using engine::Vec3;

namespace {

// Bullet's heightfield reads its heights where they lie; this one keeps its own copy, so the
// terrain may change its samples while the old shape is still in use.
struct HeightStore {
    // Sits in a base class listed ahead of the Bullet shape, so the vector is built before its
    // data pointer is handed over and destroyed after the shape.
    std::vector<float> heights;
};
class OwningHeightfield : private HeightStore, public btHeightfieldTerrainShape {
public:
    // The last two arguments make y the up axis and leave the cell diagonals unflipped; HeightAt,
    // NormalAt and AppendTriangles rely on that split.
    OwningHeightfield(int columns, int rows, std::vector<float> h, float low, float high)
        : HeightStore{std::move(h)},
          btHeightfieldTerrainShape(columns, rows, heights.data(), low, high, 1, false) {}
};

// Checks only the form of the document; CheckGrid judges the counts. Each failure uses the comma
// operator to fill `why` and return false in one statement, and may leave the outputs partly
// written.
bool ReadGrid(const nlohmann::json& doc, int& columns, int& rows, std::vector<float>& heights,
              std::string& why) {
    if (!doc.is_object()) return why = "expected {\"columns\": C, \"rows\": R, \"heights\": [...]}", false;
    for (const char* key : {"columns", "rows", "heights"})
        if (!doc.contains(key)) return why = std::string("\"") + key + "\" is missing", false;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "columns" && it.key() != "rows" && it.key() != "heights")
            return why = "unknown key \"" + it.key() +
                         "\" (a heightmap has \"columns\", \"rows\" and \"heights\")",
                   false;
    if (!doc["columns"].is_number_integer() || !doc["rows"].is_number_integer())
        return why = "\"columns\" and \"rows\" must be whole numbers", false;
    columns = doc["columns"].get<int>();
    rows = doc["rows"].get<int>();
    if (!doc["heights"].is_array()) return why = "\"heights\" must be a list of numbers", false;
    heights.clear();
    for (std::size_t i = 0; i < doc["heights"].size(); ++i) {
        const auto& h = doc["heights"][i];
        if (!h.is_number() || !std::isfinite(h.get<double>()))
            return why = "heights[" + std::to_string(i) + "] is not a number: " + engine::JsonText(h), false;
        heights.push_back(h.get<float>());
    }
    return true;
}

// The order matters: the lower bound keeps negative counts out of the unsigned product, and the
// upper one keeps the int product in the message from overflowing (4097 * 4097 is 16785409).
bool CheckGrid(int columns, int rows, std::size_t count, std::string& why) {
    if (columns < 2 || rows < 2) return why = "a grid needs at least 2 columns and 2 rows", false;
    if (columns > 4097 || rows > 4097) return why = "a grid has at most 4097 columns and rows", false;
    if (count != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return why = std::to_string(columns) + " columns by " + std::to_string(rows) + " rows need " +
                     std::to_string(columns * rows) + " heights, found " + std::to_string(count),
               false;
    return true;
}

}  // namespace

void Terrain::Reflect(engine::TypeBuilder<Terrain>& t) {
    t.Field("heightmap", &Terrain::heightmap)
        .Field("size", &Terrain::size)
        .Field("columns", &Terrain::columns)
        .Field("rows", &Terrain::rows)
        .Field("heights", &Terrain::heights)
        .Op("HeightAt", &Terrain::HeightAt);
}

void Terrain::Awake() {
    awake_ = true;
    // Samples asked for before the object first switched on (a loading scene's geometry,
    // collected for its navigation mesh) were read then.
    if (readBeforeAwake_) {
        readBeforeAwake_ = false;
        return;
    }
    ReadSamples();
}

// A heightmap name wins over heights given in the scene. With neither, nothing is read or logged
// and EnsureSamples later supplies flat ground.
void Terrain::ReadSamples() {
    if (!heightmap.empty()) {
        LoadHeightmap(heightmap);
    } else if (!heights.empty() || columns != 0 || rows != 0) {
        SetHeights(columns, rows, heights);
    }
}

// Everything is checked before any member changes, so a refused grid leaves the old samples in
// use. The vector is taken by value, so the `heights` field survives when ReadSamples passes it.
bool Terrain::SetHeights(int columnCount, int rowCount, std::vector<float> normalisedHeights) {
    std::string why;
    if (!CheckGrid(columnCount, rowCount, normalisedHeights.size(), why)) {
        engine().log.Error("Terrain on '" + owner()->Path() + "': " + why);
        return false;
    }
    // Heights from the scene or a caller have not been through ReadGrid, so they are tested for
    // infinities and NaN here.
    for (float h : normalisedHeights)
        if (!std::isfinite(h)) {
            engine().log.Error("Terrain on '" + owner()->Path() + "': a height is not a number");
            return false;
        }
    grid_ = std::move(normalisedHeights);
    sampleColumns_ = columnCount;
    sampleRows_ = rowCount;
    // ShapeKey includes this count, so new samples give a new key even when the size is unchanged.
    ++revision_;
    if (PhysicsWorld* w = world()) w->MarkDirty(*this);
    return true;
}

bool Terrain::LoadHeightmap(const std::string& name) {
    const std::string where = "Terrain on '" + owner()->Path() + "'";
    // The name becomes part of a file path, so it is checked before the path is put together.
    if (!engine::PrefabLibrary::IsSafeName(name)) {
        engine().log.Error(where + ": \"" + name + "\" is not a heightmap name");
        return false;
    }
    auto path = engine().contentDir() / "terrain" / (name + ".json");
    nlohmann::json doc;
    std::string error;
    if (!engine::SceneBuilder::ReadJsonFile(path.string(), doc, error)) {
        engine().log.Error(where + ": " + error);
        return false;
    }
    int c = 0, r = 0;
    std::vector<float> h;
    if (!ReadGrid(doc, c, r, h, error) || !CheckGrid(c, r, h.size(), error)) {
        engine().log.Error(where + ": " + path.string() + ": " + error);
        return false;
    }
    return SetHeights(c, r, std::move(h));
}

// An empty grid_ means nothing has been read yet. Before Awake this reads the configured samples
// early and leaves a flag so that Awake does not read them, or log their errors, a second time. If
// there is still no grid, a flat 2 by 2 one at height 0 stands in, so callers can index without
// checking.
void Terrain::EnsureSamples() const {
    if (!grid_.empty()) return;
    if (!awake_ && !readBeforeAwake_ && owner()) {
        readBeforeAwake_ = true;
        const_cast<Terrain*>(this)->ReadSamples();
        if (!grid_.empty()) return;
    }
    grid_.assign(4, 0.0f);
    sampleColumns_ = 2;
    sampleRows_ = 2;
}

// Row-major lookup with no bounds check: with 3 columns, column 2 of row 1 is index 5.
float Terrain::Grid(int column, int row) const {
    return grid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(sampleColumns_) +
                 static_cast<std::size_t>(column)];
}

Vec3 Terrain::Sample(int column, int row) const {
    Vec3 o = owner()->Position();
    float cx = size.x / static_cast<float>(sampleColumns_ - 1);
    float cz = size.z / static_cast<float>(sampleRows_ - 1);
    return {o.x + cx * static_cast<float>(column), o.y + Grid(column, row) * size.y,
            o.z + cz * static_cast<float>(row)};
}

// Sorts the scaled ends again because a negative size.y swaps them, and keeps at least a small gap
// so flat ground still has a box with some height. BuildShape and ShapePose must both use this
// range, or the collider would sit off its surface.
void Terrain::Range(float& low, float& high) const {
    auto [lo, hi] = std::minmax_element(grid_.begin(), grid_.end());
    low = std::min(*lo * size.y, *hi * size.y);
    high = std::max(*lo * size.y, *hi * size.y);
    if (high - low < 1e-3f) high = low + 1e-3f;
}

bool Terrain::Contains(float x, float z) const {
    Vec3 o = owner()->Position();
    return x >= o.x && z >= o.z && x <= o.x + size.x && z <= o.z + size.z;
}

// The cell under (x, z) and where in it; the diagonal runs from (0, 1) to (1, 0), as in the
// collider's triangles.
namespace {
struct CellPoint {
    int i, j;
    float u, v;
};
// Takes a position in cells and clamps it to the grid. The index stops at columns - 2 so that i +
// 1 is still a sample: with 5 columns, fx = 4 gives i = 3 and u = 1, not i = 4.
CellPoint Locate(float fx, float fz, int columns, int rows) {
    fx = std::clamp(fx, 0.0f, static_cast<float>(columns - 1));
    fz = std::clamp(fz, 0.0f, static_cast<float>(rows - 1));
    int i = std::min(static_cast<int>(fx), columns - 2);
    int j = std::min(static_cast<int>(fz), rows - 2);
    return {i, j, fx - static_cast<float>(i), fz - static_cast<float>(j)};
}
// The cell of a columns x rows grid spread over `size` from `origin` that holds world (x, z).
CellPoint CellUnder(Vec3 origin, Vec3 size, int columns, int rows, float x, float z) {
    float cx = size.x / static_cast<float>(columns - 1);
    float cz = size.z / static_cast<float>(rows - 1);
    // A side of zero length maps to cell coordinate 0 instead of dividing by zero.
    return Locate(cx != 0 ? (x - origin.x) / cx : 0, cz != 0 ? (z - origin.z) / cz : 0, columns, rows);
}
}  // namespace

float Terrain::HeightAt(float x, float z) const {
    EnsureSamples();
    Vec3 o = owner()->Position();
    CellPoint p = CellUnder(o, size, sampleColumns_, sampleRows_, x, z);
    float h00 = Grid(p.i, p.j), h10 = Grid(p.i + 1, p.j), h01 = Grid(p.i, p.j + 1),
          h11 = Grid(p.i + 1, p.j + 1);
    // Each triangle is interpolated from its right-angled corner, and both forms agree on the
    // diagonal. With h11 = 1, the others 0 and u = v = 0.75, the second gives 1 - 0.25 - 0.25 =
    // 0.5.
    float h = p.u + p.v <= 1 ? h00 + p.u * (h10 - h00) + p.v * (h01 - h00)
                             : h11 + (1 - p.u) * (h01 - h11) + (1 - p.v) * (h10 - h11);
    return o.y + h * size.y;
}

Vec3 Terrain::NormalAt(float x, float z) const {
    EnsureSamples();
    Vec3 o = owner()->Position();
    CellPoint p = CellUnder(o, size, sampleColumns_, sampleRows_, x, z);
    float h00 = Grid(p.i, p.j) * size.y, h10 = Grid(p.i + 1, p.j) * size.y;
    float h01 = Grid(p.i, p.j + 1) * size.y, h11 = Grid(p.i + 1, p.j + 1) * size.y;
    float dx, dz;  // rise along +x and +z over the triangle
    // Chooses the triangle as HeightAt does, then takes rises along two of its edges; the slope is
    // constant across a triangle, so u and v are not needed further.
    if (p.u + p.v <= 1) {
        dx = h10 - h00;
        dz = h01 - h00;
    } else {
        dx = h11 - h01;
        dz = h11 - h10;
    }
    // The normal of the triangle spanned by one cell's sides and the two rises.
    const float cx = size.x / static_cast<float>(sampleColumns_ - 1);
    const float cz = size.z / static_cast<float>(sampleRows_ - 1);
    // Cross product of the z edge (0, dz, cz) and the x edge (cx, dx, 0). With cx = cz = 2, dx = 2
    // and dz = 0 it is (-4, 4, 0), leaning away from the rise.
    return Vec3{-cz * dx, cx * cz, -cx * dz}.Normalized();
}

// Where terrains overlap, the first one found is returned.
Terrain* Terrain::At(engine::Engine& engine, float x, float z) {
    for (Terrain* t : engine.FindAllOfType<Terrain>())
        if (t->isOnAndEnabled() && t->Contains(x, z)) return t;
    return nullptr;
}

std::unique_ptr<btCollisionShape> Terrain::BuildShape(Vec3) const {
    EnsureSamples();
    std::vector<float> world(grid_.size());
    for (std::size_t i = 0; i < grid_.size(); ++i) world[i] = grid_[i] * size.y;
    float low, high;
    Range(low, high);
    // Heights are already multiplied by size.y, so the scaling below stretches only x and z, from
    // Bullet's unit spacing to the cell size.
    auto shape =
        std::make_unique<OwningHeightfield>(sampleColumns_, sampleRows_, std::move(world), low, high);
    shape->setLocalScaling(btVector3(size.x / static_cast<float>(sampleColumns_ - 1), 1,
                                     size.z / static_cast<float>(sampleRows_ - 1)));
    // Rays walk the grid in small blocks whose height range rules most of them out before
    // any triangle is tested; blocks grow on big grids to keep the table small.
    int cells = std::max(sampleColumns_, sampleRows_) - 1;
    // 1024 cells give blocks of 8; 128 cells or fewer give the minimum of 2, and 4096 are held to
    // 16.
    shape->buildAccelerator(std::clamp((cells + 127) / 128, 2, 16));
    return shape;
}

void Terrain::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {static_cast<float>(revision_), size.x, size.y, size.z});
}

// With a range of 2 to 6 the centre goes 4 above the object, which puts the samples back at their
// own heights.
void Terrain::ShapePose(Vec3, Vec3& position, engine::Quat& rotation) const {
    EnsureSamples();
    float low, high;
    Range(low, high);
    // Bullet centres a heightfield on the middle of its box.
    position = owner()->Position() + Vec3{size.x * 0.5f, (low + high) * 0.5f, size.z * 0.5f};
    rotation = engine::Quat::Identity();
}

void Terrain::AppendTriangles(TriangleSoup& out) const {
    EnsureSamples();
    // The soup may already hold other colliders' vertices, so indices start from its present size.
    int base = static_cast<int>(out.vertices.size());
    for (int j = 0; j < sampleRows_; ++j)
        for (int i = 0; i < sampleColumns_; ++i) out.vertices.push_back(Sample(i, j));
    // Neighbouring cells share vertices: a 5 by 5 grid adds 25 vertices and 32 triangles.
    auto at = [&](int i, int j) { return base + j * sampleColumns_ + i; };
    for (int j = 0; j + 1 < sampleRows_; ++j)
        for (int i = 0; i + 1 < sampleColumns_; ++i) {
            // Same split as the collider, wound facing up.
            out.indices.insert(out.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            out.indices.insert(out.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
}

}  // namespace physics
