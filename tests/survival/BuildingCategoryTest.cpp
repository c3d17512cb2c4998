/*
 * Checks how a building category highlights and shows its entries, and how the building sound
 * player picks clips. The fixture hangs three named entries under one category object, and the
 * tests select by index and read the highlight back from both the category and the entries. The
 * sound player's test needs no category and sets up an engine of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/survival/BuildingCategory.h"
#include "platform/survival/BuildingPieceEntry.h"
#include "platform/survival/BuildingSoundPlayer.h"
#include "tests/survival/BuildingWorld.h"

namespace {

using buildingtest::BuildingWorld;

class BuildingCategoryTest : public BuildingWorld {
protected:
    BuildingCategoryTest() {
        engine::Object* root = e.CreateObject("Walls");
        category = root->Add<survival::BuildingCategory>();
        // Creation order matters: the tests expect "Wall" at index 0 and "Window Frame" at index
        // 2.
        for (const char* name : {"Wall", "Doorway", "Window Frame"}) {
            auto* entry = e.CreateObject(name, root)->Add<survival::BuildingPieceEntry>();
            entry->m_Name = name;
        }
    }
    survival::BuildingCategory* category = nullptr;
};

TEST_F(BuildingCategoryTest, highlightsOneEntryAtATime) {
    category->SelectFirst();
    EXPECT_EQ(category->HighlightedName(), "Wall");
    category->SelectAt(2);
    EXPECT_EQ(category->HighlightedName(), "Window Frame");
    EXPECT_FALSE(category->Entries()[0]->IsHighlighted());
    EXPECT_TRUE(category->Entries()[2]->IsHighlighted());
    // Index 3 is one past the last entry. It clears the highlight instead of stopping at the last
    // entry.
    category->SelectAt(3);
    EXPECT_EQ(category->HighlightedEntry(), nullptr);
    EXPECT_FALSE(category->Entries()[2]->IsHighlighted());
}

TEST_F(BuildingCategoryTest, showsAndHidesItsPiecesAsAWhole) {
    category->SetShowPieces(false);
    for (auto* entry : category->Entries()) EXPECT_FALSE(entry->owner()->isOn());
    category->SetShowPieces(true);
    // Stricter than isOn: the parents must be on as well, so this would also catch a category
    // object left switched off.
    for (auto* entry : category->Entries()) EXPECT_TRUE(entry->owner()->isOnInTree());
}

TEST_F(BuildingCategoryTest, entryWithoutAPieceTemplateHasNoPiece) {
    EXPECT_EQ(category->Entries()[0]->Piece(), nullptr);
}

TEST(BuildingSoundPlayer, neverPlaysTheSameClipTwiceInARow) {
    engine::Engine e;
    survival::RegisterCraftingBuildingTypes(e.registry);
    auto* player = e.CreateObject("Audio")->Add<survival::BuildingSoundPlayer>();
    player->Play();
    EXPECT_EQ(player->LastClip(), "");  // nothing to play
    player->m_Clips = {"click-a", "click-b", "click-c"};
    std::set<std::string> heard;
    std::string last;
    for (int i = 0; i < 60; ++i) {
        player->Play();
        EXPECT_NE(player->LastClip(), last);
        last = player->LastClip();
        heard.insert(last);
    }
    // Swapping between two clips would pass the no-repeat check above, so all three must also turn
    // up within the 60 plays.
    EXPECT_EQ(heard.size(), 3u);
    // With a single clip the no-repeat rule has to give way: the same clip plays again, and the
    // search for a different one must not run forever.
    player->m_Clips = {"only"};
    player->Play();
    player->Play();
    EXPECT_EQ(player->LastClip(), "only");
}

}  // namespace
