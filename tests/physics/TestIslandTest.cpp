/*
 * Loads the real test island into an engine that knows only some of its component types and checks
 * that the scene keeps what other code expects of it. A temporary content folder receives the
 * heightmap as it is and the scene file with unknown objects removed, and a sandbox then loads the
 * scene from there before each test. The tests look at ladders, zones, markers, navigation
 * settings, the loose crate and the collected static triangles.
 */
#include "platform/engine/SceneBuilder.h"
#include "platform/physics/StaticGeometry.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/TempFolder.h"

namespace physicstest {
namespace {

namespace fs = std::filesystem;

// The island as the physics library sees it: the scene file with the objects that need other
// libraries' types (the player, the walkers) left out, in a content folder of its own.
class IslandContent : public testsupport::TempFolder {
public:
    // The base class has made the folder by the time this body runs, so path() can be used. The
    // registry is needed only during construction and no reference to it is kept.
    explicit IslandContent(const engine::TypeRegistry& types) : TempFolder("castaway-island") {
        fs::path real = CASTAWAY_CONTENT_DIR;
        fs::create_directories(path() / "terrain");
        fs::copy_file(real / "terrain" / "test-island.json", path() / "terrain" / "test-island.json");
        nlohmann::json doc;
        std::string error;
        EXPECT_TRUE(
            engine::SceneBuilder::ReadJsonFile((real / "scenes" / "test-island.json").string(), doc, error))
            << error;
        Keep(doc["objects"], types);
        Write("scenes/test-island.json", doc.dump());
        Write("scenes/build.json", R"({"scenes": ["test-island"]})");
    }

private:
    using json = nlohmann::json;
    // An object built from a prefab is left out, and so is one with even a single unregistered
    // component. Objects without components pass, which keeps plain grouping objects and their
    // paths, such as /Zones, in place.
    static bool Known(const json& o, const engine::TypeRegistry& types) {
        if (o.contains("prefab")) return false;
        for (const auto& c : o.value("components", json::array()))
            if (!types.Find(c.value("type", ""))) return false;
        return true;
    }
    // Filters a list in place, level by level. Dropping an object drops everything below it, even
    // children that would have passed on their own.
    static void Keep(json& list, const engine::TypeRegistry& types) {
        json kept = json::array();
        for (auto& o : list) {
            if (!Known(o, types)) continue;
            if (o.contains("children")) Keep(o["children"], types);
            // push_back stores a copy, so the children must already be filtered at this point.
            kept.push_back(o);
        }
        list = kept;
    }
};

class TestIsland : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and each needs the one before: the
    // sandbox reads the content folder, and the engine reference points into the sandbox. The
    // temporary Sandbox only lends its type registry and is gone once the content is built.
    TestIsland() : content(Sandbox().engine.registry), sandbox(content.path()), engine(sandbox.engine) {}
    void SetUp() override {
        // The build list comes first, as the scene is then loaded by its name. A failed ASSERT
        // here keeps the test body from running on a half-loaded scene.
        ASSERT_TRUE(engine.scenes().LoadBuildList());
        ASSERT_TRUE(engine.scenes().LoadSceneNow("test-island"));
        ASSERT_TRUE(sandbox.Errors().empty()) << sandbox.Errors().front();
    }
    IslandContent content;
    Sandbox sandbox;
    engine::Engine& engine;
};

TEST_F(TestIsland, loadsByNameWithItsGroundLaddersAndZones) {
    auto* terrain = engine.FindOfType<physics::Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_NEAR(terrain->HeightAt(0, 0), 2.0f, 1e-4f);

    auto ladders = engine.FindAllTagged("Ladder");
    ASSERT_EQ(ladders.size(), 2u);
    for (Object* l : ladders) {
        auto* volume = l->Get<engine::Collider>();
        ASSERT_NE(volume, nullptr) << l->name;
        EXPECT_TRUE(volume->isTrigger) << l->name;
    }
    for (const char* zone : {"/Zones/Camp Zone", "/Zones/Beach Zone"}) {
        Object* z = engine.Find(zone);
        ASSERT_NE(z, nullptr) << zone;
        EXPECT_TRUE(z->Get<engine::Collider>()->isTrigger) << zone;
    }
    for (const char* marker : {"PlayerStart", "AgentStart", "AgentGoal"})
        EXPECT_NE(engine.Find(marker), nullptr);
}

TEST_F(TestIsland, tellsTheNavigationMeshWhatAgentItIsFor) {
    const auto& nav = engine.scenes().activeScene().settings.at("navigation");
    // The key is looked for before it is read, because operator[] on a const JSON object may not
    // be used with a missing key.
    for (const char* key : {"agentRadius", "agentHeight", "agentClimb", "agentSlope"})
        EXPECT_TRUE(nav.contains(key) && nav[key].is_number()) << key;
}

TEST_F(TestIsland, eachLadderStandsAgainstSomethingToClimbAndReachesTheGround) {
    for (Object* l : engine.FindAllTagged("Ladder")) {
        SCOPED_TRACE(l->name);
        Vec3 p = l->Position();
        auto* terrain = physics::Terrain::At(engine, p.x, p.z);
        ASSERT_NE(terrain, nullptr);
        // The volume's foot is at or below the ground under it.
        auto* box = l->Get<physics::BoxCollider>();
        // The position is taken as the middle of the volume, so its foot is half the height lower.
        // The 0.05 allows for rounding and slightly uneven ground.
        EXPECT_LE(p.y - box->size.y / 2, terrain->HeightAt(p.x, p.z) + 0.05f);
        // Something solid is within a metre of it, horizontally.
        bool wall = false;
        // Four level rays start at the ladder's centre, and one hit is enough. Triggers are
        // ignored because the ladder is a trigger itself and must not count as its own wall.
        for (Vec3 d : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
            wall = wall || physics::Raycast(p, d, 1.5f, physics::kAllLayers, physics::TriggerQuery::Ignore);
        EXPECT_TRUE(wall);
    }
}

TEST_F(TestIsland, theLooseCrateSettlesOnTheGround) {
    Object* crate = engine.Find("/Obstacles/Loose Crate");
    ASSERT_NE(crate, nullptr);
    engine.RunSeconds(6);
    auto* body = crate->Get<physics::Rigidbody>();
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(crate->Position().y, 2.4f, 0.05f);
}

TEST_F(TestIsland, givesTheNavigationMeshItsStillSolidGeometry) {
    physics::TriangleSoup soup = physics::CollectStaticGeometry(engine);
    // The ground alone gives 8192 triangles, so more than that means solid obstacles were
    // collected as well.
    EXPECT_GT(soup.indices.size() / 3, 64u * 64u * 2u);
    Vec3 crate = engine.Find("/Obstacles/Loose Crate")->Position();
    Vec3 camp = engine.Find("/Zones/Camp Zone")->Position();
    for (const Vec3& v : soup.vertices) {
        ASSERT_GT(Vec3::Distance(v, crate), 0.6f) << "the loose crate moves";
        // Only vertices above the zone's lower part count, since the terrain's own vertices may
        // well lie beneath it.
        bool inCamp = std::abs(v.x - camp.x) < 1.9f && std::abs(v.z - camp.z) < 1.9f && v.y > camp.y - 0.9f;
        ASSERT_FALSE(inCamp) << "a trigger zone is not ground";
    }
}

}  // namespace
}  // namespace physicstest
