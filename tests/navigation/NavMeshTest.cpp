/*
 * Checks mesh building, nearest-point queries, paths, saved bytes and scene settings on hand-made
 * triangle soups, with no engine running. A test adds floors and boxes to a soup, builds a mesh
 * from it, then asks SamplePosition or CalculatePath about points whose answer follows from the
 * geometry and the agent's radius. Expected positions carry a tolerance because the mesh is built
 * from cells and follows exact edges only roughly. Built tiles outlive a single build, so the test
 * comparing a rebuild with a fresh build has to clear them itself.
 */
#include <nlohmann/json.hpp>

#include "tests/navigation/NavFixture.h"

namespace navtest {
namespace {

// A failed build is recorded with its error text but does not end the test, since gtest's fatal
// asserts need a function returning void. The caller then gets null, so it must assert the mesh
// before using it. Tests that expect a refusal or read the error text call NavMesh::Build
// directly.
std::unique_ptr<navigation::NavMesh> Build(const TriangleSoup& soup, NavMeshSettings settings = {}) {
    std::string error;
    auto mesh = navigation::NavMesh::Build(soup, settings, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// --- nearest-point sampling ---

struct SampleCase {
    const char* what;
    Vec3 source;
    float maxDistance;
    bool found;
    Vec3 expected;  // where the nearest point lies, when found
};

class SamplePositionTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SamplePositionTest, findsTheNearestMeshPointWithinTheDistanceOnly) {
    // A 20 by 20 floor; the agent (radius 0.5) keeps off its edges, so the mesh ends at 9.5.
    TriangleSoup soup;
    AddFloor(soup, -10, -10, 10, 10);
    auto mesh = Build(soup);
    ASSERT_TRUE(mesh);
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(mesh->SamplePosition(c.source, hit, c.maxDistance), c.found) << c.what;
    // The flag in the hit has to agree with the return value on a miss too, so code may test
    // either one.
    EXPECT_EQ(hit.hit, c.found) << c.what;
    if (c.found) {
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f) << c.what;
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f) << c.what;
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.3f) << c.what;
        // Measured from the position actually returned, not the expected one, so the tolerance can
        // be tight. It is the straight-line distance with height included: for a source 3 above
        // the floor it is about 3, not 0.
        EXPECT_NEAR(hit.distance, Vec3::Distance(c.source, hit.position), 1e-3f) << c.what;
        EXPECT_LE(hit.distance, c.maxDistance) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SamplePositionTest,
    ::testing::Values(SampleCase{"on the floor", {2, 0, 3}, 0.5f, true, {2, 0, 3}},
                      SampleCase{"above the floor", {2, 3, 3}, 10, true, {2, 0, 3}},
                      SampleCase{"beside the floor, within 10", {17, 0, 0}, 10, true, {9.5f, 0, 0}},
                      SampleCase{"below and beside, within 10", {12, -5, 12}, 10, true, {9.5f, 0, 9.5f}},
                      SampleCase{"beside the floor, beyond 10", {22, 0, 0}, 10, false, {}},
                      SampleCase{"above the floor, beyond the distance", {0, 12, 0}, 10, false, {}},
                      SampleCase{"a negative distance", {0, 0, 0}, -1, false, {}}));

TEST(NavMeshBuild, aRebuildAfterAChangeInOneCornerEqualsABuildFromNothing) {
    // Many tiles, and a pillar taller than the hut so the grid stays where it was.
    TriangleSoup before;
    AddFloor(before, -30, -30, 30, 30);
    // The pillar's top at 5 stays above the hut's top at 2, and both stand within the floor, so
    // adding the hut leaves the overall bounds alone. Different bounds could shift the grid and
    // change tiles far from the hut.
    AddBox(before, {-28, 0, -28}, {-27, 5, -27});
    TriangleSoup after = before;
    AddBox(after, {15, 0, 15}, {18, 2, 18});

    navigation::NavMesh::ForgetBuiltTiles();
    auto cold = Build(after);
    // Without this second clearing the tiles of the cold build would still be there, and the warm
    // build could take them all without ever mixing old tiles with new ones.
    navigation::NavMesh::ForgetBuiltTiles();
    auto first = Build(before);
    auto warm = Build(after);
    ASSERT_TRUE(cold && first && warm);
    EXPECT_GT(cold->tileCount(), 4);
    // Proves that the hut changes the mesh at all. Otherwise the equality below would also hold
    // for a rebuild that wrongly reused the old tiles.
    EXPECT_NE(first->ToBytes(), cold->ToBytes());
    EXPECT_EQ(warm->ToBytes(), cold->ToBytes());
}

TEST(NavMeshBuild, aWiderAgentKeepsFurtherFromWalls) {
    TriangleSoup soup;
    AddFloor(soup, -10, -10, 10, 10);
    for (float radius : {0.3f, 1.5f}) {
        NavMeshSettings settings;
        settings.agentRadius = radius;
        auto mesh = Build(soup, settings);
        ASSERT_TRUE(mesh);
        NavMeshHit hit;
        // The source lies on the floor's very edge, so the distance to the mesh is the margin the
        // agent keeps: the mesh ends near 9.7 for radius 0.3 and near 8.5 for radius 1.5.
        ASSERT_TRUE(mesh->SamplePosition({10, 0, 0}, hit, 5));
        EXPECT_NEAR(hit.distance, radius, 0.25f) << "radius " << radius;
    }
}

TEST(NavMeshBuild, steepAndHeadroomlessSurfacesAreNotWalkable) {
    NavMeshSettings settings;  // 45 degrees, 2 units of headroom
    // A floor, a 60-degree ramp beside it and a slot under a slab 1 unit high.
    TriangleSoup soup;
    AddFloor(soup, -10, -10, 10, 10);
    // The ramp rises 13.9 over a run of 8, and the arc tangent of 13.9 / 8 is about 60 degrees,
    // past the 45 allowed.
    AddTriangle(soup, {12, 0, -5}, {20, 13.9f, -5}, {20, 13.9f, 5}, {0, 1, 0});
    AddTriangle(soup, {12, 0, -5}, {20, 13.9f, 5}, {12, 0, 5}, {0, 1, 0});
    AddBox(soup, {-4, 1, -4}, {4, 1.2f, 4});
    auto mesh = Build(soup, settings);
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({-7, 0, 0}, hit, 0.2f)) << "open floor";
    EXPECT_FALSE(mesh->SamplePosition({16, 7, 0}, hit, 1)) << "the steep ramp";
    // The reach of 0.9 is chosen to stop short of the slab's top at 1.2 and of the open floor
    // beyond x or z = 4. A larger one would find those and hide whether the slot is walkable.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, hit, 0.9f)) << "under the slab";
    EXPECT_TRUE(mesh->SamplePosition({0, 1.2f, 0}, hit, 0.2f)) << "on top of the slab";
}

TEST(NavMeshBuild, groundInsideAClosedColliderIsDroppedButGroundUnderAnOverhangIsNot) {
    TriangleSoup soup;
    AddFloor(soup, -10, -10, 10, 10);
    AddBox(soup, {-8, 3, -8}, {-2, 3.3f, -2});  // a roof on no walls, 3 up
    // From the floor at 0 to the crate's top at 3 there is more than the 2 units of headroom, just
    // as under the roof. Headroom alone therefore can't tell the two apart; what differs is that
    // the crate closes the space in.
    AddBox(soup, {2, -1, 2}, {8, 3, 8});        // a crate sunk into the ground
    auto mesh = Build(soup);
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({-5, 0, -5}, hit, 0.2f)) << "under the roof";
    EXPECT_TRUE(mesh->SamplePosition({-5, 3.3f, -5}, hit, 0.2f)) << "on the roof";
    EXPECT_FALSE(mesh->SamplePosition({5, 0, 5}, hit, 1.0f)) << "inside the crate";
    EXPECT_TRUE(mesh->SamplePosition({5, 3, 5}, hit, 0.2f)) << "on the crate";
}

struct NoMeshCase {
    const char* what;
    TriangleSoup soup;
};

TEST(NavMeshBuild, geometryWithoutAWalkableSurfaceGivesNoMeshAndSaysWhy) {
    TriangleSoup wall;
    AddTriangle(wall, {0, 0, 0}, {0, 5, 0}, {0, 5, 5}, {1, 0, 0});
    AddTriangle(wall, {0, 0, 0}, {0, 5, 5}, {0, 0, 5}, {1, 0, 0});
    TriangleSoup broken;
    broken.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Wrong in two ways: index 7 points past the two vertices, and five indices don't make whole
    // triangles. The build has to refuse this without reading out of range.
    broken.indices = {0, 1, 7, 0, 1};
    TriangleSoup tiny;  // smaller than the agent can stand on
    // An agent of radius 0.5 keeps that far from each edge, which leaves nothing of a floor 0.5
    // wide.
    AddFloor(tiny, 0, 0, 0.5f, 0.5f);
    const NoMeshCase cases[] = {
        {"no triangles", {}}, {"only a wall", wall}, {"malformed", broken}, {"tiny", tiny}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(navigation::NavMesh::Build(c.soup, {}, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(NavMeshBuild, geometryFarOutsideTheWorldIsLeftOutAndTheRestStillBuilds) {
    // A ground box at z = 1e7 or one sized 1e10 used to smash the rasteriser's stack.
    struct Case {
        const char* what;
        Vec3 lo, hi;
    };
    const Case cases[] = {
        {"a box ten thousand kilometres out", {-5, -1, 1e7f}, {5, 0, 1e7f + 10}},
        {"a box sized 1e10", {-5e9f, -1, -5e9f}, {5e9f, 0, 5e9f}},
        {"a tower reaching far up", {20, 0, 20}, {21, 1e9f, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TriangleSoup soup;
        AddFloor(soup, -10, -10, 10, 10);
        AddBox(soup, c.lo, c.hi);
        std::string error;
        auto mesh = navigation::NavMesh::Build(soup, {}, error);
        ASSERT_TRUE(mesh) << error;
        // A build that succeeds can still fill the error text, here as a notice about dropped
        // geometry. Success is judged by the returned mesh, not by an empty string.
        EXPECT_NE(error.find("were left out"), std::string::npos) << error;
        navigation::NavMeshHit hit;
        EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, hit, 1.0f));
    }
    // Alone out there, nothing is left to walk on.
    TriangleSoup far;
    AddFloor(far, -10, 1e7f, 10, 1e7f + 20);
    std::string error;
    EXPECT_FALSE(navigation::NavMesh::Build(far, {}, error));
    EXPECT_FALSE(error.empty());
}

// Settings each within its range can still ask for a build of endless work: 9,000 m by 4 m at
// a 0.01 m cell in tiles of 1,024 cells is refused at once, saying what to change.
TEST(NavMeshBuild, aBuildOfTooManyCellsIsRefusedSayingWhy) {
    // At 0.01 m a cell the strip is 900,000 cells long and 400 wide, 360 million in all.
    TriangleSoup strip;
    AddFloor(strip, -4500, -2, 4500, 2);
    engine::Log log;
    // Reading the values through the scene parser, rather than setting the fields, puts them
    // through its own checks first, so the refusal below comes from the build.
    const auto settings = navigation::NavMeshSettings::FromSceneSettings(
        nlohmann::json::parse(R"({"navigation": {"cellSize": 0.01, "tileSize": 1024}})"), log);
    std::string error;
    EXPECT_FALSE(navigation::NavMesh::Build(strip, settings, error));
    EXPECT_NE(error.find("too large to build at this cell size"), std::string::npos) << error;
    EXPECT_NE(error.find("raise \"cellSize\""), std::string::npos) << error;
}

TEST(NavMeshCache, aMeshComesBackFromItsBytesAndDamagedBytesAreRefused) {
    TriangleSoup soup = FloorWithWall();
    std::string error;
    auto built = navigation::NavMesh::Build(soup, {}, error);
    ASSERT_TRUE(built) << error;
    const std::string bytes = built->ToBytes();
    auto back = navigation::NavMesh::FromBytes(bytes, {}, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->tileCount(), built->tileCount());
    EXPECT_EQ(back->polygonCount(), built->polygonCount());
    NavMeshPath a, b;
    ASSERT_TRUE(built->CalculatePath({-5, 0, 0}, {5, 0, 0}, a));
    ASSERT_TRUE(back->CalculatePath({-5, 0, 0}, {5, 0, 0}, b));
    // Equal tile and polygon counts don't show that the links between polygons survived, so the
    // same route is also walked on both meshes.
    EXPECT_EQ(a.corners.size(), b.corners.size());
    EXPECT_NEAR(PathLength(a.corners), PathLength(b.corners), 1e-4f);

    std::string flipped = bytes;
    // Flips one bit in the middle and keeps the length, so a size check alone would not notice it.
    flipped[bytes.size() / 2] ^= 0x40;
    std::string longer = bytes + "x";
    // One byte short, one bit changed, one byte too many, four letters with nothing after them,
    // and nothing at all.
    for (const std::string& damaged :
         {bytes.substr(0, bytes.size() - 1), flipped, longer, std::string("CWNM"), std::string()}) {
        EXPECT_FALSE(navigation::NavMesh::FromBytes(damaged, {}, error));
        EXPECT_FALSE(error.empty());
    }
    // The key follows the geometry and the settings.
    TriangleSoup moved = soup;
    moved.vertices[0].x += 0.5f;
    NavMeshSettings wider;
    wider.agentRadius = 0.8f;
    // The second soup is built anew, so equal keys show that the key depends on content and not on
    // which object holds it.
    EXPECT_EQ(navigation::NavMesh::Key(soup, {}), navigation::NavMesh::Key(FloorWithWall(), {}));
    EXPECT_NE(navigation::NavMesh::Key(soup, {}), navigation::NavMesh::Key(moved, {}));
    EXPECT_NE(navigation::NavMesh::Key(soup, {}), navigation::NavMesh::Key(soup, wider));
}

TEST(NavMeshBuild, largeGroundIsSplitIntoTilesThatJoinUp) {
    TriangleSoup soup;
    AddFloor(soup, -100, -100, 100, 100);
    NavMeshSettings settings;
    settings.tileSize = 32;
    auto mesh = Build(soup, settings);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->tileCount(), 100);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-90, 0, -90}, {90, 0, 90}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The straight diagonal is 180 times the root of 2, about 254.6. Coming within 0.5 of it means
    // the path crosses the tile borders without detours, not merely that the tiles connect.
    EXPECT_NEAR(PathLength(path.corners), Vec3::Distance({-90, 0, -90}, {90, 0, 90}), 0.5f);
}

// --- paths ---

TEST(NavMeshPathTest, pathGoesRoundAnObstacle) {
    auto mesh = Build(FloorWithWall());
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // At least a start, one turn and an end; two corners would be a straight line through the
    // wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -10, 0.1f);
    EXPECT_NEAR(path.corners.back().x, 10, 0.1f);
    // Round an end of the wall (z = +-8), never through it.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GE(std::abs(path.corners[i].z), 8.0f);
    // Takes a single turn at x = 0, z = 8.5, which gives about 26.2. The wall's thickness and the
    // agent's radius really make two turns, near x = -1 and x = 1, for about 26.8, and the
    // tolerance of 1 covers that.
    const float around = 2 * std::hypot(10.0f, 8.5f);
    EXPECT_NEAR(PathLength(path.corners), around, 1.0f);
}

TEST(NavMeshPathTest, pathToGroundCutOffFromTheStartIsPartial) {
    TriangleSoup soup;
    AddFloor(soup, -10, -5, 0, 5);
    AddFloor(soup, 5, -5, 15, 5);  // across a 5-unit gap
    auto mesh = Build(soup);
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // A partial path still returns true, so a caller that must arrive has to look at the status as
    // well.
    ASSERT_TRUE(mesh->CalculatePath({-8, 0, 0}, {12, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, -0.5f, 0.35f) << "ends at the near edge of the gap";
}

TEST(NavMeshPathTest, endPointsFarFromTheMeshGiveNoPath) {
    auto mesh = Build(FloorWithWall());
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // The mesh ends near x = 19.5, some 40 units short of this end point. The next failing call
    // tests the other end, with the start 30 units above the floor.
    EXPECT_FALSE(mesh->CalculatePath({-10, 0, 0}, {60, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(mesh->CalculatePath({-10, 30, 0}, {10, 0, 0}, path));
    // Just off the mesh (inside the wall) is close enough: the end moves to the wall's near side.
    ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0}, {-0.2f, 0, 0}, path));
    // The wall's face at -0.5 less the radius of 0.5 puts the mesh edge at -1. From x = -0.2 that
    // is 0.8 away, against 1.2 to the edge on the far side.
    EXPECT_NEAR(path.corners.back().x, -1.0f, 0.3f);
}

// --- scene settings ---

TEST(NavMeshSettingsTest, sceneKeysShapeTheAgentAndBadOnesKeepTheDefaults) {
    engine::Log log;
    log.StartCapture();
    auto settings = NavMeshSettings::FromSceneSettings(nlohmann::json::parse(R"({"navigation": {
        "agentRadius": 0.8, "agentHeight": 1.5, "agentClimb": 0.3, "agentSlope": 30,
        "searchExtents": [1, 2, 3], "layerMask": 1,
        "cellSize": "small", "tileSize": 4, "agentWalk": 1}})"),
                                                       log);
    EXPECT_FLOAT_EQ(settings.agentRadius, 0.8f);
    EXPECT_FLOAT_EQ(settings.agentHeight, 1.5f);
    EXPECT_FLOAT_EQ(settings.agentClimb, 0.3f);
    EXPECT_FLOAT_EQ(settings.agentMaxSlope, 30);
    EXPECT_EQ(settings.searchExtents, (Vec3{1, 2, 3}));
    EXPECT_EQ(settings.layerMask, 1);
    // The text "small" and the tile size of 4 are both turned down. Comparing with a default-built
    // settings object keeps the test right if the defaults change.
    EXPECT_EQ(settings.cellSize, NavMeshSettings{}.cellSize);
    EXPECT_EQ(settings.tileSize, NavMeshSettings{}.tileSize);
    EXPECT_TRUE(log.Contains("navigation.cellSize"));
    EXPECT_TRUE(log.Contains("navigation.tileSize"));
    EXPECT_TRUE(log.Contains("navigation.agentWalk is not known"));
    // A scene with no navigation section gets the plain defaults.
    EXPECT_EQ(NavMeshSettings::FromSceneSettings(nlohmann::json::object(), log), NavMeshSettings{});
}

}  // namespace
}  // namespace navtest
