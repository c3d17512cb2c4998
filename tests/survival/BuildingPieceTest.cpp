/*
 * Checks how headings are folded, how rays meet building pieces and the ground, and how a piece
 * finds what it stands on. The ray and support tests share the BuildingWorld fixture, whose ground
 * top is at y = 0 and whose floor template is 0.2 thick, so an expected distance is the ray's
 * start minus the height of the surface it meets.
 */
#include <gtest/gtest.h>

#include "platform/survival/BuildingRaycast.h"
#include "tests/survival/BuildingWorld.h"

namespace {

using buildingtest::BuildingWorld;
using engine::Vec3;
using survival::BuildingHit;
using survival::BuildingRaycast;

TEST(BuildingHeading, foldsIntoZeroTo360WithoutRoundingNoise) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{450, 90},       {-90, 270},     {360, 0}, {720.0f, 0},
                          {89.99995f, 90}, {37.5f, 37.5f}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // The comparison allows 4 float steps, about 0.00003 near 90, so 89.99995 passes only if
        // it is really snapped to 90.
        EXPECT_FLOAT_EQ(survival::NormalizeHeading(c.in), c.out);
    }
}

using BuildingRays = BuildingWorld;

TEST_F(BuildingRays, meetPiecesNearestFirstAndThenTheGround) {
    Place("Floor_Wood", {0, 0, 0});
    Place("Floor_Wood", {0, 1, 0});  // a floor hovering above the first
    auto hits = BuildingRaycast::All(e, {0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_EQ(hits.size(), 3u);
    // The upper floor stands at y = 1 with its top at 1.2, so 5 - 1.2 = 3.8; the lower one gives 5
    // - 0.2 = 4.8.
    EXPECT_FLOAT_EQ(hits[0].distance, 3.8f);  // top of the upper floor
    EXPECT_FLOAT_EQ(hits[1].distance, 4.8f);
    EXPECT_FLOAT_EQ(hits[2].distance, 5.0f);  // the ground
    EXPECT_NE(hits[0].piece, nullptr);
    EXPECT_EQ(hits[2].object, Ground());
    EXPECT_EQ(hits[2].piece, nullptr);
}

TEST_F(BuildingRays, skipPreviewsTemplatesLayersOutsideTheMaskAndWhatIsOutOfReach) {
    auto* floor = Place("Floor_Wood", {0, 0, 0});
    floor->owner()->layer = 9;
    BuildingHit hit;
    // The mask holds one bit per layer, so 1 << 9 admits the floor and its complement below leaves
    // just the ground.
    ASSERT_TRUE(BuildingRaycast::First(e, {0, 5, 0}, {0, -1, 0}, 10, hit, 1 << 9));
    EXPECT_EQ(hit.piece, floor);
    auto noFloor = BuildingRaycast::All(e, {0, 5, 0}, {0, -1, 0}, 10, ~(1 << 9));
    ASSERT_EQ(noFloor.size(), 1u);
    EXPECT_EQ(noFloor[0].object, Ground());
    // The nearest surface is 4.8 away, just beyond this reach.
    EXPECT_TRUE(BuildingRaycast::All(e, {0, 5, 0}, {0, -1, 0}, 4.7f).empty());
    floor->SetPreview(true);
    EXPECT_EQ(BuildingRaycast::All(e, {0, 5, 0}, {0, -1, 0}, 10).size(), 1u);
    EXPECT_TRUE(BuildingRaycast::All(e, {0, 5, 0}, {0, 1, 0}, 10).empty());  // the sky
}

TEST_F(BuildingRays, followTheTurnOfAPiece) {
    // A wall turned a quarter is thin along x and wide along z.
    Place("Wall_Wood", {0, 0, 0}, 90);
    BuildingHit hit;
    // The turned wall's face is at x = -0.1, hence 4.9. It spans z from -1.5 to 1.5, so z = 1.2
    // hits and 1.6 misses.
    ASSERT_TRUE(BuildingRaycast::First(e, {-5, 1, 1.2f}, {1, 0, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);
    EXPECT_FALSE(BuildingRaycast::First(e, {-5, 1, 1.6f}, {1, 0, 0}, 10, hit));
}

TEST_F(BuildingRays, giveWayToTheWorldCastWhenOneIsInstalled) {
    Place("Floor_Wood", {0, 0, 0});
    // The installed cast replaces the built-in search: without it this ray would return the floor
    // and the ground, two hits.
    BuildingRaycast::Of(e).worldCast = [](Vec3 origin, Vec3, float, int, std::vector<BuildingHit>& hits) {
        hits.push_back({origin, 0.5f, nullptr, nullptr});
    };
    auto hits = BuildingRaycast::All(e, {0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.5f);
}

using BuildingSupport = BuildingWorld;

TEST_F(BuildingSupport, isTheGroundThePieceBelowOrNothing) {
    std::vector<BuildingHit> supports;
    auto* floor = Place("Floor_Wood", {0, 0, 0});
    EXPECT_TRUE(floor->HasSupport(supports));
    EXPECT_EQ(supports.front().piece, nullptr);
    EXPECT_EQ(supports.front().object, Ground());

    auto* wall = Place("Wall_Wood", {0, 0.2f, 0});
    ASSERT_TRUE(wall->HasSupport(supports));
    EXPECT_EQ(supports.front().piece, floor);

    auto* floating = Place("Wall_Wood", {10, 2, 0});
    EXPECT_FALSE(floating->HasSupport(supports));
    // The list still held the floor from the previous query, so a failed query must clear it.
    EXPECT_TRUE(supports.empty());
}

}  // namespace
