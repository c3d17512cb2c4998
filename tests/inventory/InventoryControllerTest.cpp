/*
 * Exercises the inventory controller inside a loaded scene: adding and removing items, toggling
 * its state, wear from hits, death, dropping and picking up. Each test builds its own
 * InventoryWorld, calls the controller or sends a player event, and reads the outcome from slots,
 * the pref store or the captured log. Put writes straight into a slot, so the set-up does not go
 * through the add path being tested. State changes are limited by engine time, so a test that
 * wants a toggle accepted must first let the engine run past the interval.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/survival/ItemPickup.h"
#include "tests/inventory/InventoryWorld.h"

namespace {

using invtest::InventoryWorld;
using survival::InventoryState;

// Compares whole lines, not parts of them, and counts from the last ClearCaptured, so a test can
// tell one save from two.
int CountLines(const engine::Engine& e, const std::string& text) {
    int n = 0;
    for (const auto& l : e.log.Captured()) n += l.text == text ? 1 : 0;
    return n;
}

TEST(InventoryController, addsOverSlotsFillingEmptySlotsAndToppingUpStacksInOrder) {
    InventoryWorld w;
    w.Put("Inventory", 1, "Oil Cans", 4);  // stack size 5
    int added = 0;
    // Slot order decides, not existing stacks: empty slot 0 takes 5, slot 1 goes from 4 to 5, and
    // the last 1 opens slot 2. That is 5 + 1 + 1 = 7 added, and 4 + 7 = 11 held.
    EXPECT_TRUE(w.inventory().AddItemToCollection("Oil Cans", 7, "Inventory", added));
    EXPECT_EQ(added, 7);
    EXPECT_EQ(w.Holds("Inventory", 0), "Oil Cans x5");
    EXPECT_EQ(w.Holds("Inventory", 1), "Oil Cans x5");
    EXPECT_EQ(w.Holds("Inventory", 2), "Oil Cans x1");
    EXPECT_EQ(w.inventory().GetItemCount("Oil Cans"), 11);
}

TEST(InventoryController, countsAndRemovesInTheBackpackOnly) {
    InventoryWorld w;
    w.Put("Inventory", 2, "Wood", 5);
    w.Put("Inventory", 7, "Wood", 4);
    w.Put("Hotbar", 0, "Wood", 9);
    EXPECT_EQ(w.inventory().GetItemCount("Wood"), 9);
    // Removal also runs in slot order: slot 2 gives its 5, slot 7 gives the other 2 and keeps 2.
    // The 9 in the hotbar are neither counted nor touched.
    w.inventory().RemoveItems("Wood", 7);
    EXPECT_EQ(w.Holds("Inventory", 2), "empty");
    EXPECT_EQ(w.Holds("Inventory", 7), "Wood x2");
    EXPECT_EQ(w.Holds("Hotbar", 0), "Wood x9");
}

TEST(InventoryController, refusesBadRequestsWithTheirMessages) {
    InventoryWorld w;
    struct Case {
        const char* name;
        std::string item;
        std::string collection;
        const char* logged;  // null: nothing particular
    };
    const std::vector<Case> cases = {
        {"unknown collection", "Wood", "Backpack",
         "No collection with the name 'Backpack' was found! No item added."},
        {"unknown item", "Gold", "Inventory", "Inventory Item Updated "},
        {"empty name from a cleared save", "", "Hotbar", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.e().log.ClearCaptured();
        // Starts at -1 so that the 0 checked below proves the refused call wrote its out
        // parameter.
        int added = -1;
        EXPECT_FALSE(w.inventory().AddItemToCollection(c.item, 3, c.collection, added));
        EXPECT_EQ(added, 0);
        if (c.logged) {
            EXPECT_TRUE(w.e().log.Contains(c.logged));
        }
    }
    int added = -1;
    // The overload that takes an id has to refuse an unknown one in the same way.
    EXPECT_FALSE(w.inventory().AddItemToCollection(9999, 1, "Inventory", added));
    EXPECT_EQ(added, 0);
}

TEST(InventoryController, withoutADatabaseItIsDisabledAndAnswersFalse) {
    InventoryWorld w;
    w.Put("Inventory", 0, "Wood", 3);
    w.inventory().UpdatePrefsInventory();
    // The same player, but its database left out, as a scene made without one would be.
    auto* tmpl = w.e().prefabs().Get("player");
    auto* c = tmpl->Get<castaway::InventoryController>();
    auto db = c->m_ItemDatabase;
    // Cleared on the prefab, because the reload makes its player from there. The pointer is put
    // back right after the load so that the prefab is whole again; the player already created
    // stays without a database.
    c->m_ItemDatabase = nullptr;
    w.e().log.ClearCaptured();
    ASSERT_TRUE(w.e().scenes().LoadSceneNow("inventory-test"));
    c->m_ItemDatabase = db;
    EXPECT_TRUE(w.e().log.Contains("No ItemDatabase specified, the inventory will be disabled!"));
    int added = -1;
    EXPECT_FALSE(w.inventory().AddItemToCollection("Wood", 1, "Inventory", added));
    EXPECT_FALSE(w.inventory().enabled());
    EXPECT_EQ(added, 0);
    // A disabled controller must not save: its empty collections would replace the one entry
    // stored at the start of the test.
    w.inventory().UpdatePrefsInventory();
    EXPECT_EQ(w.prefs().GetInt("InventorytotalItem"), 1) << "the saved inventory is kept";
}

TEST(InventoryController, aControllerSwitchedOffAddsNothing) {
    InventoryWorld w;
    w.inventory().SetEnabled(false);
    int added = -1;
    EXPECT_FALSE(w.inventory().AddItemToCollection("Wood", 2, "Inventory", added));
    EXPECT_EQ(added, 0);
    added = -1;
    // The id overload needs its own check, since the test above it reaches the controller by name.
    EXPECT_FALSE(w.inventory().AddItemToCollection(w.def("Wood")->Id, 2, "Inventory", added));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(w.Holds("Inventory", 0), "empty");
    w.inventory().SetEnabled(true);
    EXPECT_TRUE(w.inventory().AddItemToCollection("Wood", 2, "Inventory", added));
    EXPECT_EQ(added, 2);
}

TEST(InventoryController, aToggleWithinHalfASecondIsRefusedButStillSaves) {
    InventoryWorld w;
    w.e().log.ClearCaptured();
    EXPECT_TRUE(w.Request(InventoryState::Normal));
    EXPECT_FALSE(w.inventory().IsClosed());
    // Put in after the opening has saved, so finding "Stone" in the store shows that the refused
    // request saved as well.
    w.Put("Inventory", 0, "Stone", 3);
    w.e().RunSeconds(0.2);
    EXPECT_FALSE(w.inventory().SetState.Try(InventoryState::Closed));
    EXPECT_FALSE(w.inventory().IsClosed()) << "the state keeps its value";
    EXPECT_EQ(CountLines(w.e(), "InventorySaved"), 2);
    EXPECT_EQ(w.prefs().GetString("InventoryItemName0"), "Stone") << "the refused request saved too";
    // 0.2 + 0.4 = 0.6 seconds since the opening. The refused try must not restart the interval, or
    // the 0.4 seconds since then would be too short and this close would be refused too.
    w.e().RunSeconds(0.4);
    EXPECT_TRUE(w.inventory().SetState.Try(InventoryState::Closed));
}

TEST(InventoryController, everyHitCostsEachWornPieceOnePointWhateverTheDamage) {
    InventoryWorld w;
    w.Put("Head Equipment", 0, "Leather Helmet");       // 30
    w.Put("Torso Equipment", 0, "Leather Chestplate");  // 50
    w.Put("Inventory", 0, "Axe");                       // carried, not worn
    struct Step {
        float delta;
        float helmet;
    };
    // Any loss costs one point, be it 0.5 or 45, and healing costs none: 30, 29, 28, 27, then
    // still 27. The chestplate goes through the same three hits, from 50 to 47.
    const std::vector<Step> steps = {{-1, 29}, {-45, 28}, {-0.5f, 27}, {+10, 27}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.delta);
        w.player().ChangeHealth.Try(survival::HealthEventData(s.delta));
        EXPECT_EQ(w.item("Head Equipment", 0)->GetProperty("Durability")->Current, s.helmet);
    }
    EXPECT_EQ(w.item("Torso Equipment", 0)->GetProperty("Durability")->Current, 47);
    // Wear lowers Current and leaves Default alone.
    EXPECT_EQ(w.item("Head Equipment", 0)->GetProperty("Durability")->Default, 30);
    EXPECT_EQ(w.item("Inventory", 0)->GetProperty("Durability")->Current, 120);
}

TEST(InventoryController, aPieceAtOnePointIsGoneAfterTheNextHit) {
    InventoryWorld w;
    // One point is the edge case: the hit takes it to 0, and the piece leaves its slot instead of
    // staying there worn out.
    w.Put("Feet Equipment", 0, "Leather Boots")->SetPropertyValue("Durability", 1);
    w.player().ChangeHealth.Try(survival::HealthEventData(-5));
    EXPECT_EQ(w.Holds("Feet Equipment", 0), "empty");
}

TEST(InventoryController, deathClosesTheOpenInventorySavingItThenEmptiesEverything) {
    InventoryWorld w;
    ASSERT_TRUE(w.Request(InventoryState::Normal));
    w.Put("Inventory", 0, "Wood", 5);
    w.Put("Hotbar", 0, "Hatchet");
    w.Put("Head Equipment", 0, "Leather Helmet");
    // Gets past the toggle interval, so this test covers a close that the interval would allow;
    // the next test covers the other case.
    w.e().RunSeconds(0.6);

    w.player().Death.Send();
    EXPECT_TRUE(w.inventory().IsClosed());
    EXPECT_EQ(w.Holds("Inventory", 0), "empty");
    EXPECT_EQ(w.Holds("Hotbar", 0), "empty");
    EXPECT_EQ(w.Holds("Head Equipment", 0), "empty");
    // The order matters: the close has to save before the collections are emptied, or the store
    // would hold nothing. The count is 1 because this key covers the backpack alone, not the
    // hotbar or the helmet.
    EXPECT_EQ(w.prefs().GetInt("InventorytotalItem"), 1) << "the close saved what was carried";

    // Leaving the scene must not save the emptied collections, or the items would be missing after
    // the reload.
    w.ReloadScene();
    EXPECT_EQ(w.Holds("Inventory", 0), "Wood x5");
    EXPECT_EQ(w.Holds("Hotbar", 0), "Hatchet x1");
    EXPECT_EQ(w.Holds("Head Equipment", 0), "Leather Helmet x1");
}

TEST(InventoryController, deathRightAfterOpeningStillClosesTheInventory) {
    InventoryWorld w;
    ASSERT_TRUE(w.Request(InventoryState::Normal));
    w.Put("Inventory", 3, "Stone", 2);
    // No engine time has passed since the opening, so an ordinary request to close would be
    // refused; death has to get through regardless. The stone in slot 3 is saved as entry 0
    // because empty slots are skipped.
    w.player().Death.Send();  // within the toggle interval
    EXPECT_TRUE(w.inventory().IsClosed());
    EXPECT_EQ(w.prefs().GetString("InventoryItemName0"), "Stone");
    EXPECT_EQ(w.Holds("Inventory", 3), "empty");
}

TEST(InventoryController, dropPutsThatVeryItemInFrontOfTheCameraWithItsLaunch) {
    InventoryWorld w;
    auto axe = w.Put("Inventory", 5, "Axe");
    axe->SetPropertyValue("Durability", 40);
    engine::Object* camera = w.e().FindTagged("WorldCamera");
    ASSERT_TRUE(camera);
    w.player().owner()->SetPosition({10, 0, 5});
    w.player().owner()->SetEulerAngles({0, 90, 0});  // facing +x

    ASSERT_TRUE(w.inventory().Try_DropItem(axe, &w.slot("Inventory", 5)));
    EXPECT_EQ(w.Holds("Inventory", 5), "empty");
    auto pickups = w.e().FindAllOfType<survival::ItemPickup>();
    ASSERT_EQ(pickups.size(), 1u);
    survival::ItemPickup& p = *pickups[0];
    // Compares pointers: the pick-up holds the same record that was in the slot, not a copy, so
    // the durability of 40 is kept.
    EXPECT_EQ(p.Item(), axe) << "stack and durability travel with the record";
    engine::Vec3 at = p.owner()->Position();
    // Facing +x from (10, 0, 5), the item appears 0.8 ahead at x = 10.8 and 1.7 above the player's
    // position, and leaves at 8 along the same direction.
    EXPECT_NEAR(at.x, 10.8f, 1e-4);
    EXPECT_NEAR(at.y, 1.7f, 1e-4);
    EXPECT_NEAR(at.z, 5.0f, 1e-4);
    EXPECT_NEAR(p.m_LaunchVelocity.x, 8.0f, 1e-4);
    EXPECT_NEAR(p.m_LaunchVelocity.z, 0.0f, 1e-4);
    // The spin has no fixed value to compare with, so each axis is checked against its range: from
    // 0 up to, but not including, 360 * 150 = 54000.
    for (float spin :
         {p.m_LaunchAngularVelocity.x, p.m_LaunchAngularVelocity.y, p.m_LaunchAngularVelocity.z}) {
        EXPECT_GE(spin, 0.0f);
        EXPECT_LT(spin, 360.0f * 150.0f);
    }
    // The item starts close to the player, so it has to ignore collisions with them.
    EXPECT_EQ(p.m_IgnoreCollisionWith.get(), w.player().owner());
}

TEST(InventoryController, refusesToDropWhatCannotLieInTheWorld) {
    InventoryWorld w;
    for (const char* name : {"Campfire", "Raft"}) {
        SCOPED_TRACE(name);
        auto item = w.Put("Inventory", 0, name);
        EXPECT_FALSE(w.inventory().Try_DropItem(item, &w.slot("Inventory", 0)));
        // A refused drop leaves the very same record in its slot, and the search at the end shows
        // that no pick-up was made either.
        EXPECT_EQ(w.item("Inventory", 0), item);
    }
    EXPECT_FALSE(w.inventory().Try_DropItem(nullptr, nullptr));
    EXPECT_TRUE(w.e().FindAllOfType<survival::ItemPickup>().empty());
}

TEST(InventoryController, pickingUpFillsTheBackpackSavesAndLeavesWhatDoesNotFit) {
    InventoryWorld w;
    // Fills slots 1 to 23 with full stacks, so the one place left for wood is slot 0, which has
    // room for 30 - 25 = 5 of the 8 offered.
    for (int k = 1; k < 24; ++k) w.Put("Inventory", k, "Stone", 30);
    w.Put("Inventory", 0, "Wood", 25);
    auto* tmpl = w.e().prefabs().Get("item-pickup");
    auto* placed = w.e().Clone(*tmpl);
    auto* pickup = placed->Get<survival::ItemPickup>();
    pickup->m_ItemName = "Wood";
    pickup->m_Amount = 8;
    EXPECT_EQ(pickup->PickUp(), 5);
    EXPECT_EQ(w.Holds("Inventory", 0), "Wood x30");
    EXPECT_EQ(pickup->HeldCount(), 3) << "the rest stays on the ground";
    EXPECT_EQ(w.prefs().GetInt("InventoryItemQuantity0"), 30) << "a pick-up saves";
    // Frees slot 0, so the 3 left on the ground now fit and the pick-up runs empty.
    w.inventory().RemoveItems("Wood", 30);
    EXPECT_EQ(pickup->PickUp(), 3);
    // The emptied pick-up is looked for after a frame has run, not straight after PickUp.
    w.e().Step();
    EXPECT_TRUE(w.e().FindAllOfType<survival::ItemPickup>().empty());
}

TEST(InventoryController, theFrameworkFillsTheCollectionsTheControllerNames) {
    InventoryWorld w;
    const auto& names = w.inventory().collectionNames;
    EXPECT_EQ(names.backpack, "Inventory");
    EXPECT_EQ(names.hotbar, "Hotbar");
    EXPECT_EQ(names.loot, "Loot");
    // The framework has no names of its own: a pick-up goes wherever the game's controller says.
    for (const char* backpack : {"Inventory", "Hotbar"}) {
        SCOPED_TRACE(backpack);
        // Changed on the live controller, so the name has to be read at the time of the pick-up
        // and not remembered from the start.
        w.inventory().collectionNames.backpack = backpack;
        auto* pickup = w.e().Clone(*w.e().prefabs().Get("item-pickup"))->Get<survival::ItemPickup>();
        pickup->m_ItemName = "Wood";
        pickup->m_Amount = 2;
        EXPECT_EQ(pickup->PickUp(), 2);
        EXPECT_EQ(w.Holds(backpack, 0), "Wood x2");
        w.slot(backpack, 0).GetItemHolder()->SetItem(nullptr);
    }
}

}  // namespace
