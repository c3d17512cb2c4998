/*
 * Loads scenes written as JSON into a test engine and checks the navigation mesh that comes with
 * them. One fixture uses a small inline yard; the other copies the island's scene and terrain from
 * the game's content into the test's own folder. A scene has to be loaded before agents, sampled
 * points or paths are asked for, and loading another replaces both the objects and the mesh. Some
 * tests go on to rebuild on demand or to take the mesh from a cache folder.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "tests/navigation/NavFixture.h"
#include "tests/support/TempFolder.h"

namespace navtest {
namespace {

// A 40 by 40 yard of one box collider with a wall across it, and a walker declared as data.
const char* kYard = R"({
  "settings": {"navigation": {"agentRadius": 0.5, "agentHeight": 1.8}},
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 16]}]},
    {"name": "Walker", "position": [-10, 0, 0], "components": [
      {"type": "MeshAsker"},
      {"type": "NavAgent", "speed": 5, "acceleration": 20, "stoppingDistance": 0.5, "angularSpeed": 360,
       "radius": 0.4, "height": 1.8, "baseOffset": 1, "updateRotation": false, "obstacleAvoidanceType": 3}
    ]}
  ]
})";

class SceneNavigationTest : public NavTest {
protected:
    SceneNavigationTest() { engine.registry.Add<MeshAsker>(); }
    // Looked up afresh on each call because a scene load makes new objects; a pointer from before
    // a load must not be used after it.
    NavAgent* Walker() { return engine.Find("Walker")->Get<NavAgent>(); }
};

TEST_F(SceneNavigationTest, sceneGetsItsMeshOnLoadAndItsAgentsFromData) {
    ASSERT_TRUE(Load(kYard));
    EXPECT_TRUE(navigation::HasNavMesh(engine));
    EXPECT_EQ(world().buildCount(), 1)
        << "the mesh an agent asked for while the scene switched on was complete";
    EXPECT_TRUE(engine.Find("Walker")->Get<MeshAsker>()->onMesh);

    NavAgent* a = Walker();
    EXPECT_FLOAT_EQ(a->speed, 5);
    EXPECT_FLOAT_EQ(a->acceleration, 20);
    EXPECT_FLOAT_EQ(a->stoppingDistance, 0.5f);
    EXPECT_FLOAT_EQ(a->radius, 0.4f);
    EXPECT_FALSE(a->updateRotation);
    EXPECT_EQ(a->obstacleAvoidanceType, 3);
    // The ground box is centred at -0.5 and 1 thick, so its top is at 0, where the scene puts the
    // walker; only baseOffset lifts it to 1.
    EXPECT_NEAR(a->object().Position().y, 1.0f, 0.15f) << "the object stands baseOffset above the mesh";

    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // Both parts are needed: the agent can be within stoppingDistance while still moving, and the
    // next check wants its resting place.
    ASSERT_TRUE(RunUntil(
        [&] { return a->remainingDistance() <= a->stoppingDistance && a->velocity().Length() == 0; }, 15));
    EXPECT_LT(Horizontal(a->object().Position(), {10, 0, 0}), 0.5f + 0.06f);
}

TEST_F(SceneNavigationTest, sceneWithoutWalkableGeometryLeavesAgentsOffTheMesh) {
    // The first scene has no collider; the second has only a pole whose top is 0.2 by 0.2, too
    // small to leave a mesh.
    for (const char* scene : {R"({"objects": [{"name": "Walker", "components": [{"type": "NavAgent"}]}]})",
                              R"({"objects": [
          {"name": "Pole", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 10, 0.2]}]},
          {"name": "Walker", "components": [{"type": "NavAgent"}]}]})"}) {
        ASSERT_TRUE(Load(scene));
        EXPECT_FALSE(navigation::HasNavMesh(engine));
        NavAgent* a = Walker();
        EXPECT_FALSE(a->isOnNavMesh());
        EXPECT_FALSE(a->SetDestination({1, 0, 1}));
        EXPECT_TRUE(engine.log.Contains("it is not on the navigation mesh"));
        NavMeshHit hit;
        EXPECT_FALSE(navigation::SamplePosition(engine, {0, 0, 0}, hit, 10));
        // Starts with a point in it, so that an empty list shows the failed call cleared it.
        std::vector<Vec3> corners{{1, 2, 3}};
        EXPECT_FALSE(navigation::CalculatePath(engine, {0, 0, 0}, {1, 0, 1}, corners));
        EXPECT_TRUE(corners.empty());
        engine.RunSeconds(0.5);
        EXPECT_EQ(a->object().Position(), (Vec3{0, 0, 0}));
    }
}

TEST_F(SceneNavigationTest, meshFollowsSceneChangesAndRebuildsOnDemand) {
    ASSERT_TRUE(Load(kYard));
    std::vector<Vec3> before;
    ASSERT_TRUE(navigation::CalculatePath(engine, {-10, 0, 0}, {10, 0, 0}, before));

    // New scenery counts once the mesh is rebuilt: a second wall closes the gap at z > 8.
    engine::Object* block = engine.CreateObject("Block");
    // The wall covers z from -8 to 8. This block, 12 long and centred at 14, covers 8 to 20, the
    // edge of the ground, so only the way past z = -8 stays open.
    block->SetPosition({0, 1.5f, 14});
    block->Add<physics::BoxCollider>()->size = {1, 3, 12};
    ASSERT_TRUE(navigation::RebuildNavMesh(engine));
    std::vector<Vec3> after;
    ASSERT_TRUE(navigation::CalculatePath(engine, {-10, 0, 0}, {10, 0, 0}, after));
    for (const Vec3& c : after) EXPECT_LT(c.z, 8.5f) << "the way round the far end is shut";
    // The yard is symmetric about z = 0, so this holds whichever end the first path went round.
    EXPECT_NEAR(PathLength(after), PathLength(before), 0.5f) << "the near end is as far as before";

    ASSERT_TRUE(engine.scenes().LoadSceneNow("other"));
    EXPECT_FALSE(navigation::HasNavMesh(engine));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("test"));
    EXPECT_TRUE(navigation::HasNavMesh(engine));
    EXPECT_TRUE(Walker()->isOnNavMesh());
}

TEST_F(SceneNavigationTest, aSceneWhoseGeometryWasSeenBeforeTakesItsMeshFromTheCache) {
    testsupport::TempFolder cache{"navmesh-cache"};
    auto& world = navigation::NavigationWorld::Of(engine);
    // Set before the first load, so that the mesh built there is kept for the second visit.
    world.SetCacheFolder(cache.path());
    ASSERT_TRUE(Load(kYard));
    ASSERT_TRUE(navigation::HasNavMesh(engine));
    EXPECT_EQ(world.cacheHits(), 0);
    std::vector<Vec3> first;
    ASSERT_TRUE(navigation::CalculatePath(engine, {-10, 0, 0}, {10, 0, 0}, first));

    ASSERT_TRUE(engine.scenes().LoadSceneNow("other"));  // no scenery: nothing to build or keep
    int builds = world.buildCount();
    ASSERT_TRUE(engine.scenes().LoadSceneNow("test"));
    EXPECT_EQ(world.buildCount(), builds) << "not built again";
    EXPECT_EQ(world.cacheHits(), 1);
    std::vector<Vec3> again;
    ASSERT_TRUE(navigation::CalculatePath(engine, {-10, 0, 0}, {10, 0, 0}, again));
    EXPECT_NEAR(PathLength(again), PathLength(first), 1e-3f);
    EXPECT_TRUE(Walker()->isOnNavMesh());

    // A damaged entry is dropped with a warning and the mesh built again.
    for (const auto& entry : std::filesystem::directory_iterator(cache.path()))
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "damaged";
    // The scene has to be left and entered again before the damaged entry is read.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("other"));
    builds = world.buildCount();
    ASSERT_TRUE(engine.scenes().LoadSceneNow("test"));
    EXPECT_EQ(world.buildCount(), builds + 1);
    EXPECT_TRUE(engine.log.Contains("is not used"));
    EXPECT_TRUE(navigation::HasNavMesh(engine));
}

TEST_F(SceneNavigationTest, walkingAgentCarriesOnAcrossARebuild) {
    ASSERT_TRUE(Load(kYard));
    NavAgent* a = Walker();
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // At speed 5 the walker covers at most about 5 units here, while the way round the wall is
    // over 20, so the rebuild finds it under way.
    engine.RunSeconds(1);
    ASSERT_TRUE(navigation::RebuildNavMesh(engine));
    EXPECT_TRUE(a->hasPath());
    EXPECT_TRUE(RunUntil(
        [&] { return a->remainingDistance() <= a->stoppingDistance && a->velocity().Length() == 0; }, 15));
    EXPECT_LT(Horizontal(a->object().Position(), {10, 0, 0}), 0.56f);
}

TEST_F(SceneNavigationTest, sceneSettingsGiveTheMeshItsAgent) {
    std::string wide = kYard;
    // The search text is 18 characters long and must match kYard to the letter: if it is not
    // found, replace throws std::out_of_range.
    wide.replace(wide.find("\"agentRadius\": 0.5"), 18, "\"agentRadius\": 1.5");
    ASSERT_TRUE(Load(wide));
    NavMeshHit hit;
    // The point lies on the wall's face, half its width of 1 from the middle. With the radius of
    // 0.5 the distance would be near 0.5, outside the tolerance, so the setting must have counted.
    ASSERT_TRUE(navigation::SamplePosition(engine, {-0.5f, 0, 0}, hit, 5));
    EXPECT_NEAR(hit.distance, 1.5f, 0.25f) << "kept 1.5 from the wall";
}

// --- the test island ---

// The shared test island with its terrain, minus the player's body (other libraries' types).
class TestIslandTest : public NavTest {
protected:
    // Returns false if a source file cannot be opened or the engine refuses the list or the scene;
    // malformed JSON throws from parse instead.
    bool LoadIsland() {
        const std::filesystem::path shared = CASTAWAY_CONTENT_DIR;
        std::ifstream in(shared / "scenes" / "test-island.json");
        std::ifstream terrain(shared / "terrain" / "test-island.json");
        if (!in || !terrain) return false;
        nlohmann::json scene = nlohmann::json::parse(in);
        auto& objects = scene["objects"];
        // The header has no increment because erase already gives the next element; stepping as
        // well would skip the object after each erased one.
        for (auto it = objects.begin(); it != objects.end();)
            it = it->contains("prefab") ? objects.erase(it) : it + 1;
        content.Write("terrain/test-island.json", std::string(std::istreambuf_iterator<char>(terrain), {}));
        content.Write("scenes/build.json", R"({"scenes": ["test-island"]})");
        content.Write("scenes/test-island.json", scene.dump());
        return engine.scenes().LoadBuildList() && engine.scenes().LoadSceneNow("test-island");
    }
    Vec3 At(const char* name) { return engine.Find(name)->Position(); }
};

TEST_F(TestIslandTest, walkersOfTheIslandStandOnTheMeshAndReachTheirGoal) {
    ASSERT_TRUE(LoadIsland());
    ASSERT_TRUE(navigation::HasNavMesh(engine));
    auto walkers = engine.FindAllOfType<NavAgent>();
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(walkers.empty()) << "the island declares its walkers";
    for (NavAgent* w : walkers) EXPECT_TRUE(w->isOnNavMesh()) << w->object().Path();

    NavAgent* walker = engine.Find("Walker")->Get<NavAgent>();
    const Vec3 goal = At("AgentGoal");
    ASSERT_TRUE(walker->SetDestination(goal));
    EXPECT_EQ(walker->pathStatus(), NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(RunUntil(
        [&] {
            return walker->remainingDistance() <= walker->stoppingDistance &&
                   walker->velocity().Length() == 0;
        },
        40));
    EXPECT_LT(Horizontal(walker->object().Position(), goal), walker->stoppingDistance + 0.1f);
}

TEST_F(TestIslandTest, islandObstaclesAndSlopesShapeTheMesh) {
    ASSERT_TRUE(LoadIsland());
    NavMeshHit hit;
    // Nobody stands inside the tower (3 by 3 round x = z = 12); its roof, 8 up, is walkable.
    ASSERT_TRUE(navigation::SamplePosition(engine, {12, 2, 12}, hit, 10));
    // Half the tower's width is 1.5, so this asks for 0.25 of clearance. The roof, 6 above the
    // sampled point, is in reach as well, but the nearest point has to be beside the walls.
    EXPECT_GE(Horizontal(hit.position, {12, 0, 12}), 1.75f) << "outside the walls, with clearance";
    ASSERT_TRUE(navigation::SamplePosition(engine, {12, 8.5f, 12}, hit, 1));
    EXPECT_NEAR(hit.position.y, 8, 0.15f);
    // The low step (0.2 high) is walked onto; the high ledge (0.6) is not.
    navigation::NavMeshPath step, ledge;
    ASSERT_TRUE(navigation::CalculatePath(engine, At("PlayerStart"), {4, 2.2f, -6}, step));
    EXPECT_EQ(step.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(step.corners.back().y, 2.2f, 0.15f);
    // Either outcome will do: no path, or one that ends lower down. The limit is the ledge's 2.6
    // less the 0.15 allowed for mesh height.
    if (navigation::CalculatePath(engine, At("PlayerStart"), {-4, 2.6f, -6}, ledge)) {
        EXPECT_LT(ledge.corners.back().y, 2.45f);
    }
    // Nearest-point sampling: found within 10 units of the island, not beyond.
    EXPECT_TRUE(navigation::SamplePosition(engine, {0, 11, 0}, hit, 10));
    EXPECT_FALSE(navigation::SamplePosition(engine, {0, 14, 0}, hit, 10));
}

}  // namespace
}  // namespace navtest
