/*
 * Pins down the keys of the saved inventory and what a later start makes of them. Backpack and
 * hotbar slots that hold something are saved as name and quantity under a packed index, with a
 * total for each collection; worn pieces have one name and one counter. Loading goes by those
 * totals and adds the entries in order, so slot positions and durability are lost. Leaving the
 * scene and quitting save too, so a test that fills the store by hand must keep the running
 * controller from writing over it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "inventory/StartupItems.h"
#include "shell/state/PrefsManager.h"
#include "tests/inventory/InventoryWorld.h"

namespace {

using engine::PrefValue;
using invtest::InventoryWorld;
using Store = std::map<std::string, PrefValue, std::less<>>;

TEST(SavedInventory, writesOccupiedSlotsPackedInSlotOrderWithNameAndCountOnly) {
    InventoryWorld w;
    w.Put("Inventory", 20, "Wood", 5);
    auto axe = w.Put("Inventory", 3, "Axe");
    axe->SetPropertyValue("Durability", 3);
    w.Put("Hotbar", 2, "Torch");
    w.Put("Head Equipment", 0, "Leather Helmet");
    w.Put("Feet Equipment", 0, "Leather Boots");

    w.inventory().UpdatePrefsInventory();

    // The whole store is compared, so a stray key fails the test, as would one for the bare torso
    // or legs. Slot 3 becomes entry 0 and slot 20 entry 1. The spelling matters: the total is
    // under "HotBar" but the entries are under "Hotbar", and saves are found by these exact
    // strings.
    const Store expected = {
        {"InventorytotalItem", 2},
        {"InventoryItemName0", std::string("Axe")},
        {"InventoryItemQuantity0", 1},
        {"InventoryItemName1", std::string("Wood")},
        {"InventoryItemQuantity1", 5},
        {"HotBartotalItems", 1},
        {"HotbarItemName0", std::string("Torch")},
        {"HotbarItemQuantity0", 1},
        {"HeadItem", std::string("Leather Helmet")},
        {"HeadTotalItem", 1},
        {"FeetItem", std::string("Leather Boots")},
        {"FeetTotalItem", 1},
        // The death handler's own defaults, written when the player is created.
        {"WantRevive", 1},
        {"ReviveCounter", 0},
    };
    EXPECT_EQ(w.prefs().Entries(), expected);
    EXPECT_FALSE(w.prefs().HasPendingChanges()) << "every entry is flushed";
    EXPECT_TRUE(w.e().log.Contains("InventorySaved"));
}

TEST(SavedInventory, takingAPieceOffForgetsItsCounterButNotItsName) {
    InventoryWorld w;
    w.Put("Head Equipment", 0, "Leather Helmet");
    w.inventory().UpdatePrefsInventory();
    w.slot("Head Equipment", 0).GetItemHolder()->SetItem(nullptr);
    w.inventory().UpdatePrefsInventory();
    // The counter is what marks a piece as worn. The name left behind has no effect without it, as
    // the restart below shows.
    EXPECT_FALSE(w.prefs().HasKey("HeadTotalItem"));
    EXPECT_EQ(w.prefs().GetString("HeadItem"), "Leather Helmet");
    w.Restart();
    EXPECT_EQ(w.Holds("Head Equipment", 0), "empty");
}

TEST(SavedInventory, comesBackPackedAndUnwornAfterARestart) {
    InventoryWorld w;
    w.Put("Inventory", 4, "Wood", 5);
    w.Put("Inventory", 9, "Wood", 5);
    w.Put("Inventory", 20, "Axe")->SetPropertyValue("Durability", 3);
    w.Put("Hotbar", 5, "Bone Club");
    w.Put("Torso Equipment", 0, "Leather Chestplate");
    w.inventory().UpdatePrefsInventory();

    // The second pass carries on from the first, so it also shows that loading an inventory that
    // is already packed changes nothing more.
    for (bool relaunch : {false, true}) {
        SCOPED_TRACE(relaunch ? "relaunched" : "scene reloaded");
        if (relaunch)
            w.Restart();
        else
            w.ReloadScene();
        // Two stacks of 5 were two entries; loaded in order they top up one stack.
        EXPECT_EQ(w.Holds("Inventory", 0), "Wood x10");
        EXPECT_EQ(w.Holds("Inventory", 1), "Axe x1");
        EXPECT_EQ(w.Holds("Inventory", 2), "empty");
        // Saved at 3 but back at 120, since entries hold a name and a quantity and the item is
        // made anew.
        EXPECT_EQ(w.item("Inventory", 1)->GetProperty("Durability")->Current, 120)
            << "comes back at full durability";
        EXPECT_EQ(w.Holds("Hotbar", 0), "Bone Club x1");
        EXPECT_EQ(w.Holds("Torso Equipment", 0), "Leather Chestplate x1");
    }
}

TEST(SavedInventory, pausingQuittingAndLeavingTheSceneSaveWhatWasGainedSince) {
    struct Case {
        const char* moment;
        std::function<void(InventoryWorld&)> then;
    };
    // The first two both end by dropping the engine. The loop picks out the pause case by the
    // start of its text, so that wording must stay in step with the check below.
    const Case cases[] = {
        {"the app pauses, then is relaunched", [](InventoryWorld& w) { w.Restart(); }},
        {"the app quits", [](InventoryWorld& w) { w.Restart(); }},
        {"the scene is left", [](InventoryWorld& w) { w.ReloadScene(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        InventoryWorld w;
        w.Put("Inventory", 0, "Wood", 3);
        w.inventory().UpdatePrefsInventory();
        // Picked up or crafted after the last save, without opening the inventory.
        int added = 0;
        w.inventory().AddItemToCollection("Stone", 2, "Inventory", added);
        ASSERT_EQ(added, 2);
        if (std::string(c.moment).starts_with("the app pauses")) {
            // A kill after the pause must find it on disk already.
            w.e().SetApplicationPaused(true);
            // Wood and stone make two entries; the total was 1 before the pause.
            EXPECT_EQ(w.prefs().GetInt("InventorytotalItem"), 2);
            EXPECT_FALSE(w.prefs().HasPendingChanges());
        }
        c.then(w);
        EXPECT_EQ(w.Holds("Inventory", 0), "Wood x3");
        EXPECT_EQ(w.Holds("Inventory", 1), "Stone x2");
    }
}

TEST(SavedInventory, aDeathsEmptyCollectionsAreNotSavedWhenTheSceneIsLeft) {
    InventoryWorld w;
    w.Put("Inventory", 0, "Wood", 3);
    w.inventory().UpdatePrefsInventory();
    w.player().Death.Send();
    ASSERT_EQ(w.Holds("Inventory", 0), "empty");
    // Leaving a scene normally saves, but after a death that would store the emptied collections
    // over the 3 wood.
    w.ReloadScene();
    EXPECT_EQ(w.Holds("Inventory", 0), "Wood x3") << "the restart brings back the saved items";
}

TEST(SavedInventory, startUpItemsComeFirstThenTheSavedEntries) {
    InventoryWorld w;
    // The scene's own list is empty; give it one as the editor would before it starts.
    ASSERT_TRUE(w.e().scenes().LoadSceneNow("inventory-test"));
    // The entries are set after the load, because leaving the previous scene saves its empty
    // inventory. No frame has run yet, so the new scene has still to read them.
    PrefValue name = std::string("Stone");
    w.prefs().Set("InventorytotalItem", 1);
    w.prefs().Set("InventoryItemName0", name);
    w.prefs().Set("InventoryItemQuantity0", 4);
    auto* startup = w.e().FindOfType<castaway::StartupItems>();
    ASSERT_TRUE(startup);
    startup->m_InventoryItems = {{"Hatchet", 1}, {"Stone", 2}};
    startup->m_HotbarItems = {{"Torch", 1}};
    w.e().log.ClearCaptured();
    // The first frame runs the start-up: the scene's own items go in, then the saved ones.
    w.e().Step();

    EXPECT_EQ(w.Holds("Inventory", 0), "Hatchet x1");
    // 2 from the start-up list plus 4 from the store. Had the saved entry come first, the stone
    // would be in slot 0 ahead of the hatchet.
    EXPECT_EQ(w.Holds("Inventory", 1), "Stone x6");
    EXPECT_EQ(w.Holds("Hotbar", 0), "Torch x1");
    std::vector<std::string> lines;
    for (const auto& l : w.e().log.Captured())
        if (l.text.starts_with("OnStart") || l.text.starts_with("Load Inventory")) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"OnStart Load Inventory 1", "OnStart Load Inventory 2",
                                               "Load Inventory from Prefs"}));
}

TEST(SavedInventory, endOfTheFirstIslandLeavesOnlyTheBoneClub) {
    InventoryWorld w;
    w.Put("Inventory", 0, "Wood", 5);
    w.Put("Inventory", 1, "Hatchet");
    w.Put("Hotbar", 0, "Torch");
    w.Put("Hotbar", 1, "Axe");
    w.Put("Legs Equipment", 0, "Leather Leggings");
    w.inventory().UpdatePrefsInventory();

    castaway::PrefsManager::ClearInventroy();
    for (const char* key : {"InventoryItemName0", "InventoryItemQuantity1", "HotbarItemName1", "LegsItem"})
        EXPECT_FALSE(w.prefs().HasKey(key)) << key;
    // Clearing removes names and quantities but leaves the totals, so later code must cope with a
    // total that counts missing entries.
    for (const char* key : {"InventorytotalItem", "HotBartotalItems", "LegsTotalItem"})
        EXPECT_TRUE(w.prefs().HasKey(key)) << key << " stays";
    castaway::PrefsManager::SaveInvemtoryItems("Hotbar", "Bone Club", 1);
    // Torch and Axe made the hotbar total 2, so the club becomes entry 2 although 0 and 1 are
    // gone.
    EXPECT_EQ(w.prefs().GetString("HotbarItemName2"), "Bone Club") << "appended at the old count";

    w.Restart();
    // Entries 0 and 1 have no name and add nothing, so the club lands in the first slot.
    EXPECT_EQ(w.Holds("Hotbar", 0), "Bone Club x1");
    for (int k = 1; k < 6; ++k) EXPECT_EQ(w.Holds("Hotbar", k), "empty");
    for (int k = 0; k < 24; ++k) EXPECT_EQ(w.Holds("Inventory", k), "empty");
    EXPECT_EQ(w.Holds("Legs Equipment", 0), "empty");
}

TEST(SavedInventory, entriesBeyondTheCountAndOtherCollectionsAreIgnored) {
    InventoryWorld w;
    w.prefs().Set("InventorytotalItem", 1);
    w.prefs().Set("InventoryItemName0", PrefValue(std::string("Stone")));
    w.prefs().Set("InventoryItemQuantity0", 2);
    w.prefs().Set("InventoryItemName1", PrefValue(std::string("Wood")));  // stale, past the count
    w.prefs().Set("InventoryItemQuantity1", 9);
    // Saving to a collection other than those kept in the store must leave no key behind; the size
    // check below would show one.
    castaway::PrefsManager::SaveInvemtoryItems("Loot", "Axe", 1);  // writes nothing
    // The five above and the death handler's "WantRevive" and "ReviveCounter".
    EXPECT_EQ(w.prefs().Entries().size(), 7u);
    // The store as another run left it: this run's empty inventory must not save over it.
    w.inventory().SetEnabled(false);
    // The total of 1 ends the loading after the stone, so the wood at index 1 is not read.
    w.Restart();
    EXPECT_EQ(w.Holds("Inventory", 0), "Stone x2");
    EXPECT_EQ(w.Holds("Inventory", 1), "empty");
}

}  // namespace
