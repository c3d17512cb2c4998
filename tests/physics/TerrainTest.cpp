/*
 * Checks terrain heights, heightmap loading and the triangles handed out for static geometry.
 * Height and normal queries are held against downward rays on the same ground, since both must
 * describe the same surface. Bad heightmaps are loaded from a temporary content folder, to see
 * that each gives one clear error and leaves the old ground in place. The geometry tests read a
 * triangle list through small helpers and compare counts, facing and corners with the shapes that
 * produced them.
 */
#include <cmath>

#include "platform/physics/StaticGeometry.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/TempFolder.h"

namespace physicstest {
namespace {

using physics::RaycastHit;

// Centres the 128 by 128 ground on the origin, so it covers -64 to 64 both ways. A failed load is
// recorded as a test failure, but the terrain is still returned, so callers go on with it.
physics::Terrain* Island(Sandbox& s) {
    Object* o = s.engine.CreateObject("Terrain");
    o->localPosition = {-64, 0, -64};
    auto* t = o->Add<physics::Terrain>();
    t->size = {128, 20, 128};
    EXPECT_TRUE(t->LoadHeightmap("test-island"));
    return t;
}

// Points spread over the island without a pattern that lines up with its grid.
std::vector<Vec3> Scatter(int n) {
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(n));
    // The start value is fixed, so each run tests the same points. Unsigned arithmetic wraps by
    // definition, which this generator depends on.
    unsigned x = 12345;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        // Takes 16 of the middle bits and scales them to 0 to 1. The points then fall between -62
        // and 62, two metres inside the island's edges.
        return static_cast<float>((x >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < n; ++i) out.push_back({-62 + 124 * next(), 0, -62 + 124 * next()});
    return out;
}

TEST(Terrain, itsHeightQueryFollowsTheTrianglesOfItsCollider) {
    Sandbox s;
    physics::Terrain* t = Island(s);
    s.engine.Step();
    int hilly = 0;
    for (Vec3 p : Scatter(400)) {
        RaycastHit hit;
        // The ray starts at 60, well above the terrain's size of 20 in height, so it comes down on
        // the ground from outside.
        ASSERT_TRUE(physics::Raycast({p.x, 60, p.z}, {0, -1, 0}, hit)) << p.x << "," << p.z;
        EXPECT_EQ(hit.collider.get(), t);
        EXPECT_NEAR(hit.point.y, t->HeightAt(p.x, p.z), 2e-3f) << p.x << "," << p.z;
        Vec3 n = t->NormalAt(p.x, p.z);
        EXPECT_NEAR(Vec3::Dot(n, hit.normal), 1.0f, 1e-3f) << p.x << "," << p.z;
        // Counts the points whose normal leans more than about 8 degrees from upright. On flat
        // ground either diagonal of a grid cell gives the same height, so such points alone would
        // prove little.
        hilly += n.y < 0.99f;
    }
    // Enough of the points were on slopes, where a wrong diagonal would show.
    EXPECT_GT(hilly, 40);
}

TEST(Terrain, theIslandHasItsPlateauHillAndCliff) {
    Sandbox s;
    physics::Terrain* t = Island(s);
    EXPECT_NEAR(t->HeightAt(0, 0), 2.0f, 1e-4f);
    EXPECT_NEAR(t->HeightAt(25, 25), 12.0f, 0.1f);
    EXPECT_NEAR(t->HeightAt(-30, 25), 8.0f, 1e-4f);
    EXPECT_NEAR(t->HeightAt(-63, -63), 0.0f, 1e-4f);
    // Outside the grid the nearest edge answers.
    EXPECT_EQ(t->HeightAt(-500, 0), t->HeightAt(-64, 0));
    EXPECT_TRUE(t->Contains(0, 0));
    EXPECT_FALSE(t->Contains(65, 0));
    EXPECT_EQ(physics::Terrain::At(s.engine, 10, 10), t);
    EXPECT_EQ(physics::Terrain::At(s.engine, 100, 10), nullptr);
}

TEST(Terrain, aHeightmapThatCannotBeUsedIsReportedWithItsFileAndLeavesTheGroundAsItWas) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        const char* says;
    };
    const Case cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"not JSON", "{\"columns\": 2,", "syntax error"},
        {"too few heights", R"({"columns": 2, "rows": 2, "heights": [0, 0, 0]})", "need 4 heights, found 3"},
        {"a word for a height", R"({"columns": 2, "rows": 2, "heights": [0, "high", 0, 0]})",
         "heights[1] is not a number"},
        {"no rows", R"({"columns": 2, "heights": [0, 0]})", "\"rows\" is missing"},
        {"a misspelt key", R"({"columns": 2, "rows": 2, "heights": [0, 0, 0, 0], "scale": 2})",
         "unknown key \"scale\""},
        {"a single column", R"({"columns": 1, "rows": 2, "heights": [0, 0]})", "at least 2 columns"},
    };
    // A world per row keeps the error count at exactly one for each bad file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is declared before the Sandbox that reads from it, so it is destroyed after
        // it.
        testsupport::TempFolder content("castaway-terrain");
        if (c.text) content.Write("terrain/bad.json", c.text);
        Sandbox s(content.path());
        Object* o = s.engine.CreateObject("Ground");
        auto* t = o->Add<physics::Terrain>();
        t->size = {10, 10, 10};
        // Known ground to fall back on: 0.5 of a height of 10 gives 5 everywhere. The last check
        // of the loop reads 5 again, so a failed load must not have replaced any of it.
        ASSERT_TRUE(t->SetHeights(2, 2, {0.5f, 0.5f, 0.5f, 0.5f}));
        EXPECT_FALSE(t->LoadHeightmap("bad"));
        ASSERT_EQ(s.Errors().size(), 1u);
        EXPECT_NE(s.Errors()[0].find("bad.json"), std::string::npos) << s.Errors()[0];
        EXPECT_NE(s.Errors()[0].find(c.says), std::string::npos) << s.Errors()[0];
        EXPECT_EQ(t->HeightAt(5, 5), 5.0f);
    }
}

TEST(Terrain, aHeightmapNameMayNotLeaveTheTerrainFolder) {
    Sandbox s;
    auto* t = s.engine.CreateObject("Ground")->Add<physics::Terrain>();
    // The name climbs out of the terrain folder with "..", and must be refused with one error, not
    // resolved.
    EXPECT_FALSE(t->LoadHeightmap("../scenes/build"));
    EXPECT_EQ(s.Errors().size(), 1u);
}

// Heights are fractions of the size in y, listed along x first, and the object's own height is
// added. The west edge gives 0 * 4 + 1 = 1, the east edge 1 * 4 + 1 = 5 and the middle 3. The ray
// at x = 7.5 meets 0.75 * 4 + 1 = 4.
TEST(Terrain, aSceneCanDescribeItsGroundInline) {
    testsupport::TempFolder content("castaway-terrain");
    content.Write("scenes/build.json", R"({"scenes": ["field"]})");
    content.Write("scenes/field.json", R"({"objects": [{"name": "Field", "position": [0, 1, 0],
        "components": [{"type": "Terrain", "size": [10, 4, 10], "columns": 2, "rows": 2,
                        "heights": [0, 1, 0, 1]}]}]})");
    Sandbox s(content.path());
    ASSERT_TRUE(s.engine.scenes().LoadBuildList());
    ASSERT_TRUE(s.engine.scenes().LoadSceneNow("field"));
    auto* t = s.engine.FindOfType<physics::Terrain>();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->HeightAt(0, 5), 1.0f, 1e-5f);
    EXPECT_NEAR(t->HeightAt(10, 5), 5.0f, 1e-5f);
    EXPECT_NEAR(t->HeightAt(5, 5), 3.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({7.5f, 20, 2}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

// ---------------------------------------------------------------- walkable geometry

int Triangles(const physics::TriangleSoup& s) { return static_cast<int>(s.indices.size() / 3); }

// Corner k (0 to 2) of triangle t.
Vec3 Corner(const physics::TriangleSoup& s, int t, int k) {
    // The checked access turns a bad triangle or vertex index into a failing test instead of a
    // stray read.
    auto i = s.indices.at(static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(k));
    return s.vertices.at(static_cast<std::size_t>(i));
}

// Left unnormalized, since callers look only at its sign against another direction. Swapping two
// corners would flip it, which is how a wrongly wound triangle shows up.
Vec3 Normal(const physics::TriangleSoup& s, int t) {
    Vec3 a = Corner(s, t, 0), b = Corner(s, t, 1), c = Corner(s, t, 2);
    return Vec3::Cross(b - a, c - a);
}

Vec3 Centroid(const physics::TriangleSoup& s, int t) {
    return (Corner(s, t, 0) + Corner(s, t, 1) + Corner(s, t, 2)) / 3.0f;
}

TEST(StaticGeometry, takesSolidCollidersThatNothingMovesOnTheAskedLayers) {
    Sandbox s;
    // The 3 by 3 heights make 2 by 2 cells of two triangles each, hence 8.
    s.FlatGround();                                                    // 8 triangles
    s.Box("Rock", {0, 0.5f, 0}, {1, 1, 1});                            // 12
    s.Box("Zone", {5, 1, 0}, {2, 2, 2}, true);                         // trigger: no
    s.Box("Crate", {-5, 3, 0}, {1, 1, 1})->Add<physics::Rigidbody>();  // moves: no
    auto* lift = s.Box("Lift", {-8, 3, 0}, {1, 1, 1})->Add<physics::Rigidbody>();
    lift->isKinematic = true;                                // moves too: no
    s.Walker("Player", {8, 0, 8});                           // no
    s.Box("Stored", {0, 0, 9}, {1, 1, 1})->SwitchOn(false);  // inactive: no
    s.Box("Hut", {9, 0, 0}, {1, 1, 1})->layer = 9;           // 12, on layer 9
    s.engine.Step();
    EXPECT_EQ(Triangles(physics::CollectStaticGeometry(s.engine)), 8 + 12 + 12);
    // Clearing bit 9 drops the hut and leaves 20; asking for that bit alone, below, gives the
    // hut's 12.
    EXPECT_EQ(Triangles(physics::CollectStaticGeometry(s.engine, ~(1 << 9))), 8 + 12);
    EXPECT_EQ(Triangles(physics::CollectStaticGeometry(s.engine, 1 << 9)), 12);
}

TEST(StaticGeometry, trianglesFaceOutwardsAndSitWhereTheShapesAre) {
    Sandbox s;
    Object* rock = s.Box("Rock", {3, 2, 1}, {2, 1, 4});
    // The turn and the uneven scale make the box's world size 2 by 2 by 4 at a slant, so triangles
    // built without either would miss the corners checked later.
    rock->localRotation = engine::Quat::Euler(0, 30, 10);
    rock->localScale = {1, 2, 1};
    Object* ball = s.engine.CreateObject("Ball");
    ball->localPosition = {-4, 1, 0};
    ball->Add<physics::SphereCollider>()->radius = 0.7f;
    Object* palm = s.engine.CreateObject("Palm");
    palm->localPosition = {0, 3, -5};
    palm->localRotation = engine::Quat::Euler(0, 0, 90);
    auto* trunk = palm->Add<physics::CapsuleCollider>();
    trunk->height = 4;
    trunk->radius = 0.3f;
    struct Shape {
        Object* o;
        Vec3 centre;
    };
    for (Shape shape : {Shape{rock, {3, 2, 1}}, Shape{ball, {-4, 1, 0}}, Shape{palm, {0, 3, -5}}}) {
        SCOPED_TRACE(shape.o->name);
        physics::TriangleSoup soup;
        // Fetching by the base type lets one loop serve the box, the sphere and the capsule. The
        // shapes are convex around their centres, so a normal that points away from the centre
        // faces outwards.
        shape.o->Get<physics::PhysicsCollider>()->AppendTriangles(soup);
        ASSERT_GT(Triangles(soup), 0);
        for (int t = 0; t < Triangles(soup); ++t)
            EXPECT_GT(Vec3::Dot(Normal(soup, t), Centroid(soup, t) - shape.centre), 0) << "triangle " << t;
    }
    // The rock's corners are those of the rotated, scaled box: every ray at one hits the box there.
    physics::TriangleSoup soup;
    rock->Get<physics::PhysicsCollider>()->AppendTriangles(soup);
    s.engine.Step();
    for (const Vec3& v : soup.vertices) {
        // Each ray starts 2 beyond a corner on the line from the box's centre and runs back 2.5,
        // so it should meet the solid box at that corner after 2. This compares the triangles with
        // the shape used by queries.
        Vec3 out = (v - Vec3{3, 2, 1}).Normalized();
        RaycastHit hit;
        ASSERT_TRUE(physics::Raycast(v + out * 2, out * -1, hit, 2.5f));
        EXPECT_NEAR(Vec3::Distance(hit.point, v), 0, 0.06f);
    }
    // The ground faces up everywhere.
    physics::TriangleSoup ground;
    // The island is created only now, after the rays, so it cannot stand in their way.
    Island(s)->AppendTriangles(ground);
    EXPECT_EQ(Triangles(ground), 64 * 64 * 2);
    // Stops at the first bad triangle, as one mistake in winding could otherwise print thousands
    // of failures.
    for (int t = 0; t < Triangles(ground); ++t) ASSERT_GT(Normal(ground, t).y, 0) << "triangle " << t;
}

}  // namespace
}  // namespace physicstest
