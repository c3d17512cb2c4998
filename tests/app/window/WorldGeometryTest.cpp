#include <gtest/gtest.h>

#include <sstream>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/window/ModelPainter.h"
#include "app/window/WorldRenderer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

namespace castaway::window {
namespace {

float LowestY(const std::vector<WorldVertex>& v) {
    float y = 1e9f;
    for (const auto& w : v) y = std::min(y, w.position[1]);
    return y;
}

// Still shapes are built once; a moved one is built again where it now stands, and the
// picture's geometry is the same with the cache as without it.
TEST(WorldGeometry, cacheBuildsOnlyWhatChanged) {
    auto store = engine::PrefStore::InMemory();
    Game game(CASTAWAY_CONTENT_DIR, *store);
    engine::Engine& e = game.engine();
    ASSERT_TRUE(e.scenes().LoadSceneNow("test-island"));
    e.RunFrames(2);
    engine::Camera* camera = engine::Camera::World(e);
    ASSERT_NE(camera, nullptr);
    ShapeCache cache;
    WorldGeometry first = GatherWorld(e, camera, false, &cache);
    const long built = cache.rebuilt();
    EXPECT_EQ(built, first.objects);
    EXPECT_TRUE(first.hasWater);
    // The ground comes in patches that hold all of it, each object in a range of its own.
    std::size_t patched = 0;
    for (const DrawRange& r : first.groundRanges) {
        EXPECT_EQ(r.first, patched);
        patched += r.count;
    }
    EXPECT_GT(first.groundRanges.size(), 4u);
    EXPECT_EQ(patched, first.ground.size());
    std::size_t ranged = 0;
    for (const DrawRange& r : first.freshRanges) ranged += r.count;
    EXPECT_EQ(first.freshRanges.size(), static_cast<std::size_t>(first.objects - 1));
    EXPECT_LE(ranged, first.solid.size());
    WorldGeometry again = GatherWorld(e, camera, false, &cache);
    EXPECT_EQ(cache.rebuilt(), built);
    EXPECT_EQ(again.solid.size(), first.solid.size());

    engine::Object* tower = e.FindByPath("/Obstacles/Tower");
    ASSERT_NE(tower, nullptr);
    tower->SetPosition(tower->Position() + engine::Vec3{0, 40, 0});
    WorldGeometry moved = GatherWorld(e, camera, false, &cache);
    EXPECT_EQ(cache.rebuilt(), built + 1);
    WorldGeometry fresh = GatherWorld(e, camera, false);
    ASSERT_EQ(fresh.solid.size(), moved.solid.size());
    EXPECT_EQ(LowestY(fresh.solid), LowestY(moved.solid));
    // Triggers show only when asked for, and the camera's own body never does.
    WorldGeometry withTriggers = GatherWorld(e, camera, true);
    EXPECT_GT(withTriggers.objects, fresh.objects);
    const engine::Vec3 eye = camera->object().Position();
    for (const auto& v : withTriggers.solid)
        ASSERT_GT(engine::Vec3::Distance({v.position[0], v.position[1], v.position[2]}, eye), 0.5f)
            << "a shape of the player's own body is drawn around the camera";

    tower->SwitchOn(false);
    GatherWorld(e, camera, false, &cache);
    EXPECT_EQ(cache.size(), static_cast<std::size_t>(fresh.objects - 1));
}

// A worn leather chestplate shows on the forearms in front of the view: their leather is drawn
// while the body's chestplate is on and not without it.
TEST(WorldGeometry, aWornLeatherChestplateShowsOnTheForearms) {
    auto store = engine::PrefStore::InMemory();
    Game game(CASTAWAY_CONTENT_DIR, *store);
    engine::Engine& e = game.engine();
    std::ostringstream out;
    ScenarioRunner runner(e, out);
    ASSERT_TRUE(runner.RunLine("load test-island")) << out.str();
    engine::Camera* camera = engine::Camera::World(e);
    ASSERT_NE(camera, nullptr);
    ModelPainter painter(e);
    const models::ModelMesh* sleeve = painter.Mesh("hand-right-leather", 1);
    ASSERT_NE(sleeve, nullptr);
    const engine::Color leather = sleeve->colors[sleeve->indices[0]];
    auto leatherVertices = [&] {
        long n = 0;
        for (const WorldVertex& v : GatherWorld(e, camera, false, nullptr, &painter).solid)
            n += std::fabs(v.color[0] - leather.r) + std::fabs(v.color[1] - leather.g) +
                     std::fabs(v.color[2] - leather.b) <
                 0.01f;
        return n;
    };
    EXPECT_EQ(leatherVertices(), 0);
    // What the character's equipment switches on when the chestplate is worn.
    engine::Object* worn = e.FindByPath("/Player/Body/LeatherChestplate");
    ASSERT_NE(worn, nullptr);
    worn->SwitchOn(true);
    EXPECT_GT(leatherVertices(), 0) << "the forearms show no leather with the chestplate on";
}

// A view sees a box that is inside its planes, or partly so, and near enough; with the unit
// matrix the view's box is the cube from -1 to 1 on every axis.
TEST(WorldGeometry, aViewSeesWhatIsInsideItAndNearEnough) {
    const float unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Frustum view(unit);
    struct Case {
        engine::Vec3 low, high;
        float reach;
        bool seen;
    };
    const engine::Vec3 eye{0, 0, 5};
    for (const Case& c : {Case{{-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f}, 10, true},
                          Case{{2.5f, -0.25f, -0.25f}, {3, 0.25f, 0.25f}, 10, false},
                          Case{{0.5f, -0.25f, -0.25f}, {3, 0.25f, 0.25f}, 10, true},
                          Case{{-0.25f, 1.5f, -0.25f}, {0.25f, 2, 0.25f}, 10, false},
                          Case{{-0.25f, -0.25f, -3}, {0.25f, 0.25f, -2}, 10, false},
                          Case{{-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f}, 2, false}}) {
        DrawRange range;
        range.low = c.low, range.high = c.high;
        EXPECT_EQ(view.Sees(range, eye, c.reach), c.seen)
            << "box " << c.low.x << "," << c.low.y << "," << c.low.z << " reach " << c.reach;
    }
}

}  // namespace
}  // namespace castaway::window
