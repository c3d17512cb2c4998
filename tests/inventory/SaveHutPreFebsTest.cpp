/*
 * Checks how placed building pieces are recorded in the pref store and rebuilt at the next start.
 * Placing a piece is enough to record it; the tests make no separate save. Each object name has a
 * count key and its own run of indexes, and position and heading are stored under index plus name.
 * Restart boots a new engine over the same store, which places the pieces again if the house flag
 * allows it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/SaveHutPreFebs.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPlacer.h"
#include "tests/inventory/CraftingWorld.h"

namespace {

using crafttest::CraftingWorld;
using survival::BuildingPiece;

// The prefab must exist and carry a BuildingPiece, as both are used without a null check. The
// heading is in degrees and may exceed a full turn.
BuildingPiece* Build(CraftingWorld& w, const std::string& prefab, engine::Vec3 at, float heading = 0) {
    engine::Object* tmpl = w.e().prefabs().Get(prefab);
    return survival::BuildingPlacer::Place(w.e(), *tmpl->Get<BuildingPiece>(), at, heading);
}

// Matches the object's full name, "(Clone)" endings included, and leaves out previews, which are
// not placed pieces.
std::vector<BuildingPiece*> Live(CraftingWorld& w, const std::string& typeName) {
    std::vector<BuildingPiece*> out;
    for (auto* p : w.e().FindAllOfType<BuildingPiece>())
        if (p->owner()->name == typeName && !p->IsPreview()) out.push_back(p);
    return out;
}

TEST(SaveHutPreFebs, keysEveryPlacedPieceByTypeNameAndIndex) {
    CraftingWorld w;
    Build(w, "Floor_Wood", {0, 0, 0});
    Build(w, "Floor_Wood", {3, 0, 0});
    Build(w, "Wall_Wood", {0, 0.2f, 1.4f});
    // Third floor, so index 2: the wall placed before it has a run of its own and takes no floor
    // index. The heading is stored within one turn, 450 - 360 = 90.
    Build(w, "Floor_Wood", {6, 0, 0}, 450);
    auto& prefs = w.prefs();
    EXPECT_EQ(prefs.GetInt("isHouseBuild"), 1);
    EXPECT_EQ(prefs.GetInt("CountFloor_Wood(Clone)"), 3);
    EXPECT_EQ(prefs.GetInt("CountWall_Wood(Clone)"), 1);
    EXPECT_FALSE(prefs.HasKey("CountDoor_Wood(Clone)"));
    EXPECT_FLOAT_EQ(prefs.GetFloat("positionx1Floor_Wood(Clone)"), 3);
    EXPECT_FLOAT_EQ(prefs.GetFloat("positionx2Floor_Wood(Clone)"), 6);
    EXPECT_FLOAT_EQ(prefs.GetFloat("positiony0Wall_Wood(Clone)"), 0.2f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("positionz0Wall_Wood(Clone)"), 1.4f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("rotationy2Floor_Wood(Clone)"), 90);
    EXPECT_FLOAT_EQ(prefs.GetFloat("rotationy0Floor_Wood(Clone)"), 0);
    EXPECT_EQ(w.Find<castaway::SaveHutPreFebs>()->m_Floor_Wood.size(), 3u);
}

TEST(SaveHutPreFebs, keepsTheDoubleCloneNamesOfPlacedCampItems) {
    CraftingWorld w;
    Build(w, "Campfire", {4, 0, 4});
    Build(w, "Sleeping Bag", {0, 0, 5});
    // Camp items end in "(Clone)" twice where floors and walls have it once. The name is part of
    // the key, so dropping one ending would lose the saved entry.
    EXPECT_EQ(w.prefs().GetInt("CountCampfire(Clone)(Clone)"), 1);
    EXPECT_FLOAT_EQ(w.prefs().GetFloat("positionz0Sleeping Bag(Clone)(Clone)"), 5);
}

TEST(SaveHutPreFebs, leavesOutPiecesOfOtherNames) {
    CraftingWorld w;
    BuildingPiece* odd = Build(w, "Floor_Wood", {0, 0, 0});
    // Empties the store, so the count of 1 read below must have been written by the SaveItemInList
    // call. That call writes out the list it already has without adding the renamed piece.
    w.e().prefs().DeleteAll();
    odd->owner()->name = "Odd Floor";
    w.Find<castaway::SaveHutPreFebs>()->SaveItemInList(odd->owner());
    EXPECT_EQ(w.Find<castaway::SaveHutPreFebs>()->m_Floor_Wood.size(), 1u);  // the first record only
    EXPECT_EQ(w.prefs().GetInt("CountFloor_Wood(Clone)"), 1);
}

TEST(SaveHutPreFebs, rebuildsThePiecesAtTheNextStartInOneBuilding) {
    CraftingWorld w;
    Build(w, "Floor_Wood", {0, 0, 0});
    Build(w, "Wall_Wood", {0, 0.2f, 1.4f}, 450);
    Build(w, "Campfire", {5, 0, 5});
    // Destroys the old engine and its objects, so the pieces are looked up afresh afterwards.
    w.Restart();

    auto floors = Live(w, "Floor_Wood(Clone)");
    auto walls = Live(w, "Wall_Wood(Clone)");
    ASSERT_EQ(floors.size(), 1u);
    ASSERT_EQ(walls.size(), 1u);
    ASSERT_EQ(Live(w, "Campfire(Clone)(Clone)").size(), 1u);
    EXPECT_EQ(walls[0]->owner()->Position(), (engine::Vec3{0, 0.2f, 1.4f}));
    EXPECT_FLOAT_EQ(walls[0]->Heading(), 90);
    // The attachment is not among the stored values checked above; it has to come about again as
    // the wall is placed on the floor.
    EXPECT_EQ(walls[0]->AttachedTo(), floors[0]);
    EXPECT_EQ(floors[0]->AttachedTo(), nullptr);  // on the ground
    auto* saver = w.Find<castaway::SaveHutPreFebs>();
    ASSERT_TRUE(saver->newBuilding);
    EXPECT_EQ(saver->newBuilding->name, "Building");
    EXPECT_EQ(walls[0]->Building(), floors[0]->Building());
    EXPECT_EQ(walls[0]->Building()->owner(), saver->newBuilding.get());
    EXPECT_EQ(saver->m_Floor_Wood.size(), 1u);  // recorded again as they came back
    // Coming back records the piece anew, and the count must stay 1 rather than grow to 2 with
    // each start.
    EXPECT_EQ(w.prefs().GetInt("CountFloor_Wood(Clone)"), 1);
}

TEST(SaveHutPreFebs, destroyedPieceKeepsItsPlaceAndComesBack) {
    CraftingWorld w;
    Build(w, "Floor_Wood", {0, 0, 0});
    BuildingPiece* second = Build(w, "Floor_Wood", {3, 0, 0});
    // Destroying a piece does not take it out of the record: index 1 keeps x = 3, and the next
    // floor gets index 2 instead of filling the gap.
    w.e().Destroy(second->owner());
    w.e().Step();
    Build(w, "Floor_Wood", {6, 0, 0});
    EXPECT_EQ(w.prefs().GetInt("CountFloor_Wood(Clone)"), 3);
    EXPECT_FLOAT_EQ(w.prefs().GetFloat("positionx1Floor_Wood(Clone)"), 3);
    w.Restart();
    std::vector<float> xs;
    for (auto* f : Live(w, "Floor_Wood(Clone)")) xs.push_back(f->owner()->Position().x);
    EXPECT_EQ(xs, (std::vector<float>{0, 3, 6}));
}

TEST(SaveHutPreFebs, makesNoBuildingUnlessHouseBuildIsExactlyOne) {
    // -1 is not stored; it stands for the key being absent.
    for (int flag : {0, 2, -1}) {
        SCOPED_TRACE(flag);
        CraftingWorld w;
        Build(w, "Floor_Wood", {0, 0, 0});
        // Has to follow Build, which itself sets the flag to 1.
        if (flag >= 0)
            w.prefs().SetInt("isHouseBuild", flag);
        else
            w.prefs().DeleteKey("isHouseBuild");
        w.Restart();
        EXPECT_FALSE(w.Find<castaway::SaveHutPreFebs>()->newBuilding);
        EXPECT_TRUE(Live(w, "Floor_Wood(Clone)").empty());
        EXPECT_EQ(w.e().FindByPath("/Building"), nullptr);
    }
}

}  // namespace
