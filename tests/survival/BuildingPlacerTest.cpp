/*
 * Checks placing building pieces, both directly through BuildingPlacer::Place and through a placer
 * component attached to a view object. Direct placement covers the clone's pose, the name handed
 * to the recorder and the grouping of pieces into buildings. The component tests change a
 * selection, step the engine, and then look at the preview or at the piece that was placed.
 */
#include <gtest/gtest.h>

#include "platform/survival/BuildingPlacer.h"
#include "tests/survival/BuildingWorld.h"

namespace {

using buildingtest::BuildingWorld;
using engine::Vec3;
using survival::BuildingPiece;
using survival::BuildingPlacer;

using BuildingPlacement = BuildingWorld;

TEST_F(BuildingPlacement, copiesTheTemplateUprightAtTheSpotAndReportsItsTypeName) {
    auto* floor = Place("Floor_Wood", {2.5f, 0, -1}, 450);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->owner()->name, "Floor_Wood(Clone)");
    EXPECT_EQ(floor->owner()->Position(), (Vec3{2.5f, 0, -1}));
    EXPECT_FLOAT_EQ(floor->Heading(), 90);
    // The name comes from the NameRecorder in the fixture's scene, so this also shows that placing
    // reports to it.
    EXPECT_EQ(Recorded(), std::vector<std::string>{"Floor_Wood(Clone)"});
}

TEST_F(BuildingPlacement, joinsTheBuildingOfThePieceItRestsOnOrStartsANewOne) {
    auto* floor = Place("Floor_Wood", {0, 0, 0});
    auto* wall = Place("Wall_Wood", {0, 0.2f, 0});
    // The shed stands on the ground 20 units away and rests on no piece, so it gets a building of
    // its own and is not in the count of 2 below.
    auto* shed = Place("Floor_Wood", {20, 0, 0});
    ASSERT_NE(floor->Building(), nullptr);
    EXPECT_EQ(wall->Building(), floor->Building());
    EXPECT_EQ(wall->AttachedTo(), floor);
    EXPECT_EQ(floor->AttachedTo(), nullptr);  // on the ground
    EXPECT_NE(shed->Building(), floor->Building());
    EXPECT_EQ(floor->Building()->owner()->name, "Building");
    EXPECT_EQ(wall->owner()->parent(), floor->Building()->owner());
    EXPECT_EQ(floor->Building()->PieceCount(), 2);
}

TEST_F(BuildingPlacement, destroyedPiecesLeaveTheirPlaceInTheGroupEmpty) {
    auto* floor = Place("Floor_Wood", {0, 0, 0});
    auto* wall = Place("Wall_Wood", {0, 0.2f, 0});
    survival::BuildingGroup* group = floor->Building();
    e.Destroy(wall->owner());
    // The step lets the destruction take effect before the group is inspected.
    e.Step();
    ASSERT_EQ(group->Pieces().size(), 2u);
    // The slot stays and reads as empty, so Pieces().size() counts places while PieceCount()
    // counts living pieces. Code that walks Pieces() has to test each entry.
    EXPECT_FALSE(group->Pieces()[1]);
    EXPECT_EQ(group->PieceCount(), 1);
}

// Adds a view at eye height carrying a placer. The selection source reads the `selected` field
// when it is asked, so a test changes the selection by plain assignment.
class BuilderWithView : public BuildingWorld {
protected:
    BuilderWithView() {
        view = e.CreateObject("View");
        view->SetPosition({0, 1.6f, 0});
        builder = view->Add<BuildingPlacer>();
        builder->SetSelectionSource([this] { return selected; });
    }
    engine::Object* view = nullptr;
    BuildingPlacer* builder = nullptr;
    BuildingPiece* selected = nullptr;
};

TEST_F(BuilderWithView, showsABarePreviewOfTheSelectionAndDropsItWhenTheSelectionGoes) {
    selected = Template("Wall_Wood");
    e.Step();
    BuildingPiece* preview = builder->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->owner()->name, "Wall_Wood(Preview)");
    EXPECT_TRUE(preview->IsPreview());
    EXPECT_FALSE(preview->IsSolid());
    EXPECT_EQ(preview->m_BoundsSize, (Vec3{3, 3, 0.2f}));
    // A preview must not reach the recorder, unlike a placed piece.
    EXPECT_TRUE(Recorded().empty());

    selected = nullptr;
    e.Step();
    EXPECT_EQ(builder->Preview(), nullptr);
    // The builder lets go of its preview in the previous step; one more step passes before the
    // object itself is looked up by path.
    e.Step();
    EXPECT_EQ(e.FindByPath("/Wall_Wood(Preview)"), nullptr);
}

TEST_F(BuilderWithView, placesWhereTheViewLandsAndTurnsByTheRotateSteps) {
    EXPECT_FALSE(builder->PlaceObject());  // nothing selected
    selected = Template("Floor_Wood");
    // Looking straight ahead meets nothing: the piece goes ahead, on the ground below that spot.
    const Vec3 ahead = builder->FindPlacement();
    EXPECT_FLOAT_EQ(ahead.x, 0);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(ahead.z, 3);
    builder->RotateObject(-30);
    ASSERT_TRUE(builder->PlaceObject());
    BuildingPiece* floor = builder->LastPlaced();
    // PlaceObject must land on the very spot FindPlacement reported for the same view.
    EXPECT_EQ(floor->owner()->Position(), ahead);
    EXPECT_FLOAT_EQ(floor->Heading(), 330);

    // Looking down at that floor lands the next piece on its top.
    view->SetEulerAngles({90, 0, 0});
    view->SetPosition({0, 1.6f, 3});
    // The view now hangs over z = 3, where the floor was placed, so the ray meets the floor's top
    // at 0.2 instead of the ground.
    EXPECT_NEAR(builder->FindPlacement().y, 0.2f, 1e-5f);
}

}  // namespace
