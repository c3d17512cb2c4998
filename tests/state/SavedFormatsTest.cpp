/*
 * Pins down the exact preference keys under which inventory and buildings are saved, since
 * existing saves depend on them. Each layout is checked both ways: writing must produce exactly
 * the listed keys, and a store filled with those keys by hand must load the same entries. Further
 * tests cover the two partial wipes of the inventory, counters with impossible values and pieces
 * with missing numbers. The stores here are in memory and built anew for each case, so no case
 * sees another's keys.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/PrefStore.h"
#include "shell/state/SavedBuildings.h"
#include "shell/state/SavedInventory.h"

namespace {

using castaway::SavedBuildings;
using castaway::SavedInventory;
using engine::PrefValue;
using Keys = std::map<std::string, PrefValue, std::less<>>;
using Entries = std::vector<SavedInventory::Entry>;

PrefValue Text(const char* s) { return PrefValue(std::string(s)); }

std::unique_ptr<engine::PrefStore> StoreOf(const Keys& keys) {
    auto store = engine::PrefStore::InMemory();
    for (const auto& [key, value] : keys) store->Set(key, value);
    return store;
}

// Gathers the entries list by list, then the worn pieces. The comparisons depend on order, so
// expected values name the backpack first, then the hotbar, then worn pieces from head to feet.
Entries ReadAll(const engine::PrefStore& prefs) {
    Entries all;
    for (const auto& list : SavedInventory::kLists) {
        Entries part = SavedInventory::Read(prefs, list);
        all.insert(all.end(), part.begin(), part.end());
    }
    Entries worn = SavedInventory::ReadWorn(prefs);
    all.insert(all.end(), worn.begin(), worn.end());
    return all;
}

// Each case: what the game saves, the keys saved games have always held for it, and what a
// load gets back from those keys.
TEST(SavedInventoryLayout, writesTheKeysSavedGamesHoldAndReadsThemBack) {
    struct Write {
        const char* collection;
        const char* item;
        int quantity;
    };
    struct Case {
        const char* name;
        std::vector<Write> writes;
        // Compared with the whole store, so an extra key fails the case just as a missing one
        // does.
        Keys keys;
        Entries loaded;
        bool kept = true;  // Write answers that it saved each one
    };
    // The odd spellings are the saved format itself: the hotbar's counter is "HotBartotalItems"
    // while its entries start with "Hotbar", and the backpack's counter ends in "Item" without an
    // s. Tidying them would cut the link to existing saves. Collection names are matched with
    // case, so "inventory" is refused. Worn pieces drop the quantity: boots written with 3 are
    // stored with counter 1 and load as 1.
    std::vector<Case> cases = {
        {"backpack and hotbar entries, numbered from 0 in the order saved",
         {{"Inventory", "Axe", 1}, {"Inventory", "Wood", 5}, {"Hotbar", "Torch", 1}},
         {{"InventorytotalItem", 2},
          {"InventoryItemName0", Text("Axe")},
          {"InventoryItemQuantity0", 1},
          {"InventoryItemName1", Text("Wood")},
          {"InventoryItemQuantity1", 5},
          {"HotBartotalItems", 1},
          {"HotbarItemName0", Text("Torch")},
          {"HotbarItemQuantity0", 1}},
         {{"Inventory", "Axe", 1}, {"Inventory", "Wood", 5}, {"Hotbar", "Torch", 1}}},
        {"worn pieces keep their name and a counter, not the quantity, and load head to feet",
         {{"Feet Equipment", "Leather Boots", 3}, {"Head Equipment", "Leather Helmet", 1}},
         {{"FeetItem", Text("Leather Boots")},
          {"FeetTotalItem", 1},
          {"HeadItem", Text("Leather Helmet")},
          {"HeadTotalItem", 1}},
         {{"Head Equipment", "Leather Helmet", 1}, {"Feet Equipment", "Leather Boots", 1}}},
        {"other collections write nothing", {{"Loot", "Axe", 1}, {"inventory", "Axe", 1}}, {}, {}, false},
    };
    // Indexes past 9 run on without padding: "HotbarItemName10".
    Case twelve{"twelve hotbar entries", {}, {{"HotBartotalItems", 12}}, {}};
    // Entries 10 and 11 get items of their own, so a load that followed the keys as sorted text,
    // where "10" comes before "2", would return them in the wrong places.
    for (int i = 0; i < 12; ++i) {
        const char* item = i == 10 ? "Rope" : i == 11 ? "Bone Club" : "Stone";
        twelve.writes.push_back({"Hotbar", item, i == 10 ? 2 : 1});
        twelve.keys["HotbarItemName" + std::to_string(i)] = Text(item);
        twelve.keys["HotbarItemQuantity" + std::to_string(i)] = i == 10 ? 2 : 1;
        twelve.loaded.push_back({"Hotbar", item, i == 10 ? 2 : 1});
    }
    cases.push_back(twelve);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = engine::PrefStore::InMemory();
        for (const auto& w : c.writes)
            EXPECT_EQ(SavedInventory::Write(*written, w.collection, w.item, w.quantity), c.kept)
                << w.collection;
        // The keys are checked apart from the reading, because a writer and a reader that changed
        // a key name together would still agree with each other.
        EXPECT_EQ(written->Entries(), c.keys);
        EXPECT_EQ(ReadAll(*written), c.loaded);
        // A store saved by an earlier version, key for key, loads the same.
        EXPECT_EQ(ReadAll(*StoreOf(c.keys)), c.loaded);
    }
}

TEST(SavedInventoryLayout, clearingForgetsCountersOrEntriesAndTheNextSaveAppendsAfterThem) {
    const Keys saved = {
        {"InventorytotalItem", 2},
        {"InventoryItemName0", Text("Wood")},
        {"InventoryItemQuantity0", 5},
        {"InventoryItemName1", Text("Axe")},
        {"InventoryItemQuantity1", 1},
        {"HotBartotalItems", 1},
        {"HotbarItemName0", Text("Torch")},
        {"HotbarItemQuantity0", 1},
        {"LegsItem", Text("Leather Leggings")},
        {"LegsTotalItem", 1},
    };
    {
        SCOPED_TRACE("the start of a whole save: counters go, entries stay unread");
        auto prefs = StoreOf(saved);
        // Reading goes by the counters alone: without them nothing loads, although the names and
        // quantities are still in the store.
        SavedInventory::ForgetCounters(*prefs);
        EXPECT_EQ(ReadAll(*prefs), Entries{});
        for (const char* key : {"InventorytotalItem", "HotBartotalItems", "LegsTotalItem"})
            EXPECT_FALSE(prefs->HasKey(key)) << key;
        EXPECT_EQ(prefs->GetString("InventoryItemName1"), "Axe");
        EXPECT_EQ(prefs->GetString("LegsItem"), "Leather Leggings");
    }
    {
        SCOPED_TRACE("the end of the first island: entries go, counters stay");
        auto prefs = StoreOf(saved);
        // The opposite wipe: names and quantities go while the counters keep their numbers, so the
        // old slots still count as taken.
        SavedInventory::DeleteEntries(*prefs);
        EXPECT_EQ(prefs->Entries(),
                  (Keys{{"InventorytotalItem", 2}, {"HotBartotalItems", 1}, {"LegsTotalItem", 1}}));
        // The hotbar counter still says 1, so the new item goes to index 1 and the count becomes
        // 2. The load then returns a nameless slot 0 followed by the Bone Club.
        ASSERT_TRUE(SavedInventory::Write(*prefs, "Hotbar", "Bone Club", 1));
        EXPECT_EQ(prefs->GetString("HotbarItemName1"), "Bone Club") << "appended at the old count";
        // The emptied entries come back nameless (they add nothing), the worn part without a name.
        EXPECT_EQ(ReadAll(*prefs), (Entries{{"Inventory", "", 0},
                                            {"Inventory", "", 0},
                                            {"Hotbar", "", 0},
                                            {"Hotbar", "Bone Club", 1},
                                            {"Legs Equipment", "", 1}}));
    }
}

TEST(SavedInventoryLayout, aDamagedCounterNeverStallsTheLoad) {
    struct Case {
        int stored;
        std::size_t read;
    };
    // A negative counter reads as none and a huge one is cut to 10000. A count of 3 still gives
    // three results although no entry keys exist, because absent entries are returned empty rather
    // than skipped.
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{3, 3}, Case{INT_MAX, 10000}}) {
        SCOPED_TRACE(c.stored);
        auto prefs = StoreOf({{"InventorytotalItem", c.stored}, {"CountFloor_Wood(Clone)", c.stored}});
        EXPECT_EQ(SavedInventory::Read(*prefs, SavedInventory::kBackpack).size(), c.read);
        EXPECT_EQ(SavedBuildings::Read(*prefs, "Floor_Wood(Clone)").size(), c.read);
        // Runs with the same counters, so the wipe too has to cope with INT_MAX without going
        // through some two billion indexes.
        SavedInventory::DeleteEntries(*prefs);
        EXPECT_EQ(prefs->GetInt("InventorytotalItem"), c.stored) << "the counter itself is left as it was";
    }
}

TEST(SavedBuildingsLayout, writesTheKeysSavedGamesHoldAndReadsThemBack) {
    using Pose = SavedBuildings::Pose;
    auto prefs = engine::PrefStore::InMemory();
    EXPECT_FALSE(SavedBuildings::Built(*prefs));
    // A write takes the full list of one kind of piece, and the list's length becomes the count.
    // The later write for the floors has three elements: index 0 is written again, index 1 is
    // nullopt and keeps the keys stored here, and index 2 is new.
    SavedBuildings::Write(*prefs, "Floor_Wood(Clone)", {Pose{{0, 0, 0}, 0}, Pose{{3, 0.5f, -2}, 90}});
    SavedBuildings::Write(*prefs, "Campfire(Clone)(Clone)", {Pose{{4, 0, 4}, 270}});
    // The second floor has been destroyed since: it is still counted and keeps its last place.
    SavedBuildings::Write(*prefs, "Floor_Wood(Clone)",
                          {Pose{{0, 0, 0}, 0}, std::nullopt, Pose{{6, 0, 0}, 180}});

    // A piece's key is the field, then its index, then the piece name, "(Clone)" endings included.
    // Only the turn about y is stored beside the position, so one piece takes four keys.
    const Keys keys = {
        {"isHouseBuild", 1},
        {"CountFloor_Wood(Clone)", 3},
        {"positionx0Floor_Wood(Clone)", 0.0f},
        {"positiony0Floor_Wood(Clone)", 0.0f},
        {"positionz0Floor_Wood(Clone)", 0.0f},
        {"rotationy0Floor_Wood(Clone)", 0.0f},
        {"positionx1Floor_Wood(Clone)", 3.0f},
        {"positiony1Floor_Wood(Clone)", 0.5f},
        {"positionz1Floor_Wood(Clone)", -2.0f},
        {"rotationy1Floor_Wood(Clone)", 90.0f},
        {"positionx2Floor_Wood(Clone)", 6.0f},
        {"positiony2Floor_Wood(Clone)", 0.0f},
        {"positionz2Floor_Wood(Clone)", 0.0f},
        {"rotationy2Floor_Wood(Clone)", 180.0f},
        {"CountCampfire(Clone)(Clone)", 1},
        {"positionx0Campfire(Clone)(Clone)", 4.0f},
        {"positiony0Campfire(Clone)(Clone)", 0.0f},
        {"positionz0Campfire(Clone)(Clone)", 4.0f},
        {"rotationy0Campfire(Clone)(Clone)", 270.0f},
    };
    EXPECT_EQ(prefs->Entries(), keys);

    // The floor at index 1 comes back although the last write passed nullopt for it, since neither
    // the count nor its keys were reduced.
    const std::vector<Pose> floors = {Pose{{0, 0, 0}, 0}, Pose{{3, 0.5f, -2}, 90}, Pose{{6, 0, 0}, 180}};
    // Written now, or by an earlier version key for key: the same pieces come back.
    auto earlier = StoreOf(keys);
    for (const engine::PrefStore* store : {prefs.get(), earlier.get()}) {
        EXPECT_TRUE(SavedBuildings::Built(*store));
        EXPECT_EQ(SavedBuildings::Read(*store, "Floor_Wood(Clone)"), floors);
        EXPECT_EQ(SavedBuildings::Read(*store, "Campfire(Clone)(Clone)"),
                  (std::vector<Pose>{Pose{{4, 0, 4}, 270}}));
        // A kind that was never written has no count and reads as empty, even though the store
        // says something was built.
        EXPECT_TRUE(SavedBuildings::Read(*store, "Wall_Wood(Clone)").empty());
    }
    // A piece whose numbers went missing reads 0 for them.
    auto partial =
        StoreOf({{"isHouseBuild", 1}, {"CountWall_Wood(Clone)", 1}, {"positiony0Wall_Wood(Clone)", 2.0f}});
    // Only the count and the height are stored, so x, z and the rotation fall back to 0 and the
    // pose is {0, 2, 0} turned by 0.
    EXPECT_EQ(SavedBuildings::Read(*partial, "Wall_Wood(Clone)"), (std::vector<Pose>{Pose{{0, 2, 0}, 0}}));
}

}  // namespace
