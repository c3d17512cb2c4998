/*
 * Holds the worker that builds a scene's navigation mesh and checks what the game thread does
 * meanwhile. The fixture loads a menu scene, then gives the world a shared future that builds wait
 * on; Release makes it ready. A test starts loading the yard in the background, steps the engine,
 * and lets the worker go itself or through a timed helper thread. Depending on
 * waitForGatesOverFrames, the switch is put off over frames or waited for within one.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/navigation/NavigationWorld.h"
#include "tests/navigation/NavFixture.h"

namespace navtest {
namespace {

using namespace std::chrono_literals;

// The shed is inactive, so its collider must be left out both by the worker and after the switch,
// or the two would see different geometry and the mesh would be built twice.
const char* kYard = R"({
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Hidden Shed", "active": false, "components": [{"type": "BoxCollider", "size": [4, 4, 4]}]},
    {"name": "Wall", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 16]}]},
    {"name": "Walker", "position": [-10, 1, 0], "components": [{"type": "MeshAsker"}, {"type": "NavAgent"}]}
  ]
})";

// A scene's mesh is made on a worker while the scene loads; these run the game thread on
// meanwhile and hold or release the worker from the test.
class SceneMeshThreads : public NavTest {
public:
    // A test that stops early leaves the build held; letting it go here keeps the teardown of the
    // members and the engine from waiting on it.
    ~SceneMeshThreads() override { Release(); }

protected:
    SceneMeshThreads() {
        engine.registry.Add<MeshAsker>();
        content.Write("scenes/build.json", R"({"scenes": ["menu", "yard", "empty"]})");
        content.Write("scenes/menu.json", R"({"objects": [{"name": "Loading Screen"}]})");
        content.Write("scenes/yard.json", kYard);
        content.Write("scenes/empty.json", R"({"objects": []})");
        EXPECT_TRUE(engine.scenes().LoadBuildList());
        EXPECT_TRUE(engine.scenes().LoadSceneNow("menu"));
        hold_ = release_.get_future().share();
        // Installed last, so that the menu's load above is not held.
        world().HoldBuilds(hold_);
    }

    void Release() {
        // The test, the helper thread and the destructor may each get here; a second set_value
        // would throw.
        if (!released_.exchange(true)) release_.set_value();
    }
    // Releases the worker from another thread after `delay`, so a game thread that wrongly
    // waits for it cannot hang the test.
    void ReleaseLater(std::chrono::milliseconds delay) {
        releaser_ = std::jthread([this, delay] {
            // Waiting on the future instead of sleeping ends this thread as soon as the test
            // releases the worker.
            if (hold_.wait_for(delay) != std::future_status::ready) Release();
        });
    }
    // Frames (with a breath of real time each) until the load is through; false after 20 s.
    bool FramesUntilDone(const engine::AsyncOperation& op) {
        for (auto start = std::chrono::steady_clock::now(); !op.isDone();) {
            if (std::chrono::steady_clock::now() - start > 20s) return false;
            engine.Step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool WalkerStartedOnTheMesh() { return engine.Find("Walker")->Get<MeshAsker>()->onMesh; }

    std::promise<void> release_;
    std::shared_future<void> hold_;
    std::atomic<bool> released_{false};
    // Declared last, so it is destroyed and joined first, while the members its thread uses still
    // exist.
    std::jthread releaser_;
};

TEST_F(SceneMeshThreads, theLoadingScreenStaysWhileTheMeshBuildsAndTheAgentsStartOnIt) {
    engine.scenes().waitForGatesOverFrames = true;
    ReleaseLater(20s);
    const int builds = world().buildCount();
    auto op = engine.scenes().LoadSceneAsync("yard");
    ASSERT_NE(op, nullptr);
    const long frameBefore = engine.time.frameCount;
    for (int i = 0; i < 30; ++i) engine.Step();
    ASSERT_FALSE(released_) << "thirty frames took longer than the safety release";
    EXPECT_EQ(engine.time.frameCount, frameBefore + 30) << "the game thread ran on while the mesh was held";
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(engine.scenes().activeScene().name, "menu");
    EXPECT_NE(engine.Find("Loading Screen"), nullptr);

    Release();
    ASSERT_TRUE(FramesUntilDone(*op));
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(engine.scenes().activeScene().name, "yard");
    EXPECT_TRUE(WalkerStartedOnTheMesh());
    EXPECT_EQ(world().preparedCount(), 1);
    EXPECT_EQ(world().buildCount(), builds + 1) << "the geometry seen before the switch is the one after it";
    std::vector<Vec3> corners;
    EXPECT_TRUE(navigation::CalculatePath(engine, {-10, 0, 0}, {10, 0, 0}, corners));
}

TEST_F(SceneMeshThreads, onTheSimulatedClockTheSwitchWaitsForTheMeshInTheSameFrame) {
    ReleaseLater(100ms);
    auto op = engine.scenes().LoadSceneAsync("yard");
    ASSERT_NE(op, nullptr);
    engine.Step();  // the yard's four objects are built in one frame; the switch follows at once
    // The step can only have returned with the yard active after the helper let the worker go.
    EXPECT_TRUE(released_);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.scenes().activeScene().name, "yard");
    EXPECT_TRUE(WalkerStartedOnTheMesh());
    EXPECT_EQ(world().preparedCount(), 1);
}

TEST_F(SceneMeshThreads, aMeshMadeForALoadThatWasGivenUpIsNeverUsed) {
    engine.scenes().waitForGatesOverFrames = true;
    auto op = engine.scenes().LoadSceneAsync("yard");
    for (int i = 0; i < 5; ++i) engine.Step();
    ASSERT_FALSE(op->isDone());
    ASSERT_TRUE(engine.scenes().LoadSceneNow("empty"));  // gives the background load up
    EXPECT_TRUE(op->failed());
    // The worker can finish only now, after its load was given up, so its mesh has no scene to go
    // to.
    Release();
    EXPECT_FALSE(navigation::HasNavMesh(engine));
    EXPECT_EQ(world().preparedCount(), 0);

    ASSERT_TRUE(engine.scenes().LoadSceneNow("yard"));
    EXPECT_TRUE(WalkerStartedOnTheMesh());
    EXPECT_EQ(world().preparedCount(), 1);
}

}  // namespace
}  // namespace navtest
