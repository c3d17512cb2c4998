/*
 * Tests the probes that decide whether a building piece stands on something, first singly and then
 * through a placed wall's support query. Pieces are placed in a simulated world, and each probe is
 * a ray given relative to its piece, with a length and a layer mask.
 */
#include <gtest/gtest.h>

#include "inventory/BuildingStability.h"
#include "inventory/StabilityPoint.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPlacer.h"
#include "tests/inventory/CraftingWorld.h"

namespace {

using castaway::StabilityPoint;
using crafttest::CraftingWorld;
using survival::BuildingPiece;

// The prefab must exist and carry a BuildingPiece, since both are dereferenced directly.
BuildingPiece* Build(CraftingWorld& w, const std::string& prefab, engine::Vec3 at, float heading = 0) {
    engine::Object* tmpl = w.e().prefabs().Get(prefab);
    return survival::BuildingPlacer::Place(w.e(), *tmpl->Get<BuildingPiece>(), at, heading);
}

TEST(StabilityPoint, startsAsADownwardProbeAndClonesByValue) {
    StabilityPoint p;
    EXPECT_EQ(p.m_Direction, (engine::Vec3{0, -1, 0}));
    EXPECT_FLOAT_EQ(p.m_Distance, 0.2f);
    p.m_Name = "left";
    StabilityPoint copy = p.GetClone();
    copy.m_Name = "right";
    EXPECT_EQ(p.m_Name, "left");
}

TEST(StabilityPoint, isStableOnlyWhenItMeetsSomethingBesideThePiece) {
    CraftingWorld w;
    BuildingPiece* floor = Build(w, "Floor_Wood", {0, 0, 0});
    BuildingPiece* high = Build(w, "Floor_Wood", {10, 5, 0});
    struct Case {
        const char* name;
        BuildingPiece* piece;
        engine::Vec3 from;
        engine::Vec3 direction;
        float distance;
        bool stable;
    };
    // Offsets are added to the piece's position. In the last row {-10, 0.05, 0} on the piece at
    // {10, 5, 0} starts at {0, 5.05, 0}, and 5 down reaches height 0.05, inside the other floor.
    // The third row shows that a piece cannot support itself.
    const Case cases[] = {
        {"just above the ground", floor, {0, 0.05f, 0}, {0, -1, 0}, 0.2f, true},
        {"in the air", high, {0, 0.05f, 0}, {0, -1, 0}, 0.2f, false},
        {"meets only its own box", floor, {0, 0.15f, 0}, {1, 0, 0}, 1.0f, false},
        {"long enough to reach the floor below", high, {-10, 0.05f, 0}, {0, -1, 0}, 5.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StabilityPoint p;
        p.m_Position = c.from;
        p.m_Direction = c.direction;
        p.m_Distance = c.distance;
        EXPECT_EQ(p.IsStable(*c.piece, ~0), c.stable);
    }
    StabilityPoint onGround;
    onGround.m_Position = {0, 0.05f, 0};
    // The same probe as in the first row; only the mask differs.
    EXPECT_FALSE(onGround.IsStable(*floor, ~1));  // the ground's layer left out
}

TEST(StabilityPoint, probesOfAWallFindTheFloorItStandsOn) {
    CraftingWorld w;
    BuildingPiece* floor = Build(w, "Floor_Wood", {0, 0, 0});
    BuildingPiece* wall = Build(w, "Wall_Wood", {0, 0.2f, 0}, 30);
    ASSERT_NE(wall->owner()->Get<castaway::BuildingStability>(), nullptr);
    std::vector<survival::BuildingHit> supports;
    // Asserted, because front() on an empty list would be undefined.
    ASSERT_TRUE(wall->HasSupport(supports));
    EXPECT_EQ(supports.front().piece, floor);
    EXPECT_EQ(wall->AttachedTo(), floor);
    // At height 3 with nothing beneath it, the wall's probes must all come back empty.
    BuildingPiece* hanging = Build(w, "Wall_Wood", {20, 3, 0});
    EXPECT_FALSE(hanging->HasSupport(supports));
}

}  // namespace
