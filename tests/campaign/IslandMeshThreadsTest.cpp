#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationWorld.h"

namespace {

// The islands' meshes are made on a worker from the geometry their objects will have once
// switched on; if switching them on changed that geometry (a start-up hook moving scenery), the
// mesh would be built a second time on the game thread at the switch.
TEST(IslandMeshThreads, eachSceneWithNpcsGetsTheMeshMadeWhileItLoadedWithoutASecondBuild) {
    for (const char* scene : {"island-1", "island-2", "npc-test"}) {
        SCOPED_TRACE(scene);
        engine::Engine e(engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR});
        castaway::RegisterGameTypes(e.registry);
        e.log.enabled = false;
        auto& world = navigation::NavigationWorld::Of(e);
        ASSERT_TRUE(e.scenes().LoadBuildList());
        ASSERT_TRUE(e.scenes().LoadSceneNow(scene));
        EXPECT_TRUE(navigation::HasNavMesh(e));
        EXPECT_EQ(world.preparedCount(), 1);
        EXPECT_EQ(world.buildCount(), 1);
    }
}

}  // namespace
