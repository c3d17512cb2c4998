/*
 * Opens the building wheel on the full crafting scene and picks categories and pieces as the
 * player would. Opening goes through the player's SelectBuildable activity, and choosing a piece
 * puts its template in SelectedBuildable, from which the placer makes its preview. Most checks
 * compare several signs of one state: the activity, the wheel's visible content and the view lock
 * are expected to change together. Each test, or each case of a table, builds its own world, so
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "inventory/BuildingWheel.h"
#include "platform/engine/ui/Button.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPlacer.h"
#include "platform/survival/ItemRecord.h"
#include "tests/inventory/CraftingWorld.h"

namespace {

using crafttest::CraftingWorld;
using survival::InventoryState;

// Short ways to the parts of the wheel for one test. It only refers to the world, which must
// outlive it.
struct Wheel {
    CraftingWorld& w;
    castaway::BuildingWheel& wheel() { return *w.Find<castaway::BuildingWheel>(); }
    engine::Object* content() { return w.At("PlayerBuilding/BuildingWheel/Wheel"); }
    engine::Object* placeButton() { return w.At("PlayerBuilding/PlaceBTN"); }
    // An empty name means empty hands; any other is made into a new item record from its
    // definition.
    void Hold(const std::string& item) {
        w.player().EquippedItem.Set(item.empty() ? nullptr : survival::ItemRecord::Make(w.def(item)));
    }
    // Tells whether the activity started. A refusal is an ordinary result here, which the first
    // test relies on.
    bool Open() { return w.player().SelectBuildable.TryStart(); }
};

TEST(BuildingWheel, opensOnlyWithABuildingToolInHandAndTheInventoryClosed) {
    struct Case {
        const char* name;
        const char* held;
        bool inventoryOpen;
        bool opens;
    };
    // The first row meets both conditions; each of the others fails just one of them, so a refusal
    // can be traced to its cause.
    const Case cases[] = {
        {"building plan in hand", "Building Plan", false, true},
        {"inventory open", "Building Plan", true, false},
        {"nothing in hand", "", false, false},
        {"a tool that does not build", "Hatchet", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CraftingWorld w;
        Wheel s{w};
        s.Hold(c.held);
        if (c.inventoryOpen) {
            // The world runs for 0.6 s before the inventory is asked to open, and the assertion
            // makes sure it did; otherwise the case would test the wrong state.
            w.e().RunSeconds(0.6);
            ASSERT_TRUE(w.inventory().SetState.Try(InventoryState::Normal));
        }
        EXPECT_EQ(s.Open(), c.opens);
        // A refused start must leave nothing half done: no running activity, no visible wheel and
        // no locked view.
        EXPECT_EQ(w.player().SelectBuildable.Active(), c.opens);
        EXPECT_EQ(s.content()->isOn(), c.opens);
        EXPECT_EQ(w.player().ViewLocked.Get(), c.opens);
    }
}

TEST(BuildingWheel, isClosedAtStartWithEveryCategoryHidingItsPieces) {
    CraftingWorld w;
    Wheel s{w};
    EXPECT_FALSE(s.content()->isOn());
    // Also guards the tests below, which pick categories by fixed index.
    ASSERT_EQ(s.wheel().m_Categories.size(), 8u);
    for (auto& c : s.wheel().m_Categories) EXPECT_FALSE(c->ShowPieces());
    EXPECT_FALSE(w.At("PlayerBuilding/BuildingWheel/Wheel/PieceName")->isOn());
    EXPECT_FALSE(s.placeButton()->isOn());
}

TEST(BuildingWheel, placesTheHighlightOnItsCircleTurnedWithTheCategory) {
    struct Case {
        float offset, spacing;
        int index;
    };
    // The angle is offset + spacing * index: 0 + 45 * 2 = 90 degrees, 10 + 45 * 3 = 145, and -22.5
    // + 45 * 7 = 292.5. Together they cover a plain case, a shifted one and a negative offset.
    const Case cases[] = {{0, 45, 2}, {10, 45, 3}, {-22.5f, 45, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CraftingWorld w;
        Wheel s{w};
        s.Hold("Building Plan");
        ASSERT_TRUE(s.Open());
        // Both are set before SelectCategory, the call whose placing of the highlight is checked.
        s.wheel().m_Offset = c.offset;
        s.wheel().m_Spacing = c.spacing;
        s.wheel().SelectCategory(c.index);
        const float a = c.offset + c.spacing * static_cast<float>(c.index);
        const float rad = a * 3.14159265f / 180.0f;
        engine::Object* h = s.wheel().SelectionHighlight();
        // Sine for x and cosine for y measure the angle clockwise from the top. At 90 degrees the
        // highlight sits at (211.7, 0), to the right of the centre.
        EXPECT_NEAR(h->localPosition.x, std::sin(rad) * 211.7f, 1e-3f);
        EXPECT_NEAR(h->localPosition.y, std::cos(rad) * 211.7f, 1e-3f);
        EXPECT_NEAR(h->localPosition.z, 0, 1e-6f);
        // A clockwise turn on screen: the highlight's up points at its place on the circle.
        engine::Vec3 up = h->localRotation * engine::Vec3{0, 1, 0};
        EXPECT_NEAR(up.x, std::sin(rad), 1e-5f);
        EXPECT_NEAR(up.y, std::cos(rad), 1e-5f);
    }
}

TEST(BuildingWheel, choosingACategoryShowsItsPiecesWithTheFirstHighlightedAndAgainHidesAndShowsThem) {
    CraftingWorld w;
    Wheel s{w};
    s.Hold("Building Plan");
    ASSERT_TRUE(s.Open());
    auto& wheel = s.wheel();
    wheel.SelectCategory(2);
    survival::BuildingCategory* walls = wheel.m_Categories[2].get();
    EXPECT_TRUE(walls->ShowPieces());
    EXPECT_EQ(wheel.m_HighlightedPiece.get(), walls->Entries()[0]);
    EXPECT_EQ(w.At("PlayerBuilding/BuildingWheel/Wheel/CategoryName")->Get<engine::Text>()->text, "Walls");
    // Counted after the first choice, so only the sounds of the steps below are compared.
    const int plays = w.Find<survival::BuildingSoundPlayer>()->PlayCount();

    // Moves the highlight off the first piece, so that choosing the category again can be seen to
    // put it back.
    walls->SelectAt(2);
    wheel.SelectCategory(2);  // the one already shown
    EXPECT_TRUE(walls->ShowPieces());
    EXPECT_EQ(walls->HighlightedEntry(), walls->Entries()[0]);
    wheel.SelectCategory(3);
    EXPECT_FALSE(walls->ShowPieces());
    EXPECT_TRUE(wheel.m_Categories[3]->ShowPieces());
    // Two more plays for the two SelectCategory calls; moving the highlight in between adds none.
    EXPECT_EQ(w.Find<survival::BuildingSoundPlayer>()->PlayCount(), plays + 2);
}

TEST(BuildingWheel, choosingAPieceSelectsItsTemplateShowsThePlaceButtonAndClosesTheWheel) {
    CraftingWorld w;
    Wheel s{w};
    s.Hold("Building Plan");
    ASSERT_TRUE(s.Open());
    s.wheel().SelectPiece(0);  // no category yet: nothing happens
    EXPECT_EQ(w.player().SelectedBuildable.Get(), nullptr);
    s.wheel().SelectCategory(1);
    s.wheel().SelectPiece(1);
    // The template itself, not a copy: its name lacks the "(Clone)" that the placed piece has at
    // the end of this test. The wheel shows a separate display name, "Wooden Platform".
    survival::BuildingPiece* chosen = w.player().SelectedBuildable.Get();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->owner()->name, "Platform_Wood");
    EXPECT_EQ(s.wheel().SelectedPieceName(), "Wooden Platform");
    EXPECT_EQ(w.At("PlayerBuilding/BuildingWheel/Wheel/PieceName")->Get<engine::Text>()->text,
              "Wooden Platform");
    EXPECT_TRUE(s.placeButton()->isOn());
    // The choice ends the activity by itself, which hides the wheel and frees the view, while the
    // place button stays for the next step.
    EXPECT_FALSE(w.player().SelectBuildable.Active());
    EXPECT_FALSE(s.content()->isOn());
    EXPECT_FALSE(w.player().ViewLocked.Get());

    // The builder previews it; the place button puts it down.
    w.e().Step();
    auto* builder = w.Find<survival::BuildingPlacer>();
    ASSERT_NE(builder->Preview(), nullptr);
    // The button is clicked as a widget, so its binding in the scene is tested along with the
    // placer.
    ASSERT_TRUE(s.placeButton()->Get<engine::Button>()->Click());
    ASSERT_NE(builder->LastPlaced(), nullptr);
    EXPECT_EQ(builder->LastPlaced()->owner()->name, "Platform_Wood(Clone)");
}

TEST(BuildingWheel, closeEntryClearsTheSelectionAndHidesThePlaceButton) {
    CraftingWorld w;
    Wheel s{w};
    s.Hold("Building Plan");
    ASSERT_TRUE(s.Open());
    s.wheel().SelectCategory(1);
    s.wheel().SelectPiece(0);
    // Choosing a piece closed the wheel, so it has to be opened again to reach the Close entry. By
    // then there is a selection to clear.
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(w.At("PlayerBuilding/BuildingWheel/Wheel/Categories/Close")->Get<engine::Button>()->Click());
    EXPECT_EQ(w.player().SelectedBuildable.Get(), nullptr);
    EXPECT_FALSE(w.player().SelectBuildable.Active());
    EXPECT_FALSE(s.placeButton()->isOn());
    EXPECT_FALSE(s.content()->isOn());
}

// The counterpart of the inventory case in the first test: there an open inventory keeps the wheel
// shut, here opening it ends a wheel already in use.
TEST(BuildingWheel, openingTheInventoryClosesTheWheel) {
    CraftingWorld w;
    Wheel s{w};
    s.Hold("Building Plan");
    ASSERT_TRUE(s.Open());
    w.e().RunSeconds(0.6);
    ASSERT_TRUE(w.inventory().SetState.Try(InventoryState::Normal));
    EXPECT_FALSE(w.player().SelectBuildable.Active());
    EXPECT_FALSE(s.content()->isOn());
    EXPECT_FALSE(w.player().ViewLocked.Get());
}

}  // namespace
