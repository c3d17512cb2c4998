/*
 * Pins down what the saved-state helpers write to the preference store, what they read when a key
 * is absent, and when changes reach the disk. The helpers are static and take no engine, yet they
 * act on the store of the engine a case has created, so that engine must exist before the first
 * call. HasPendingChanges separates helpers that flush at once from those that leave it to a later
 * flush. One case uses a store on disk and copies its files in mid-save to see what would survive
 * a kill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"
#include "tests/support/TempFolder.h"

namespace {

using castaway::Constants;
using castaway::PrefsManager;

// An empty "before" value means that the key is not written at all, and an empty consentAfter
// means that it must be absent afterwards. ratedAfter is a plain int because the wipe leaves
// isRated behind in every case, as 0 if it was missing.
struct DeletePrefsCase {
    const char* name;
    std::optional<int> ratedBefore;
    std::optional<int> consentBefore;
    int ratedAfter;
    std::optional<int> consentAfter;
    std::optional<int> age = std::nullopt;  // "PlayerAge" before the wipe, and after it
};

TEST(NewGameWipe, keepsOnlyTheRatedFlagTheConsentAnswerAndTheAge) {
    // Consent is carried over as it stands, so -1 stays -1, while the rated flag becomes 1 only
    // for a stored 1: a stored 2 comes back as 0.
    const DeletePrefsCase cases[] = {
        {"rated and consented", 1, 1, 1, 1, 21},
        {"refused consent, not rated", 0, 0, 0, 0},
        {"a child's answer keeps the child's age", 0, 0, 0, 0, 12},
        {"never asked, never rated", std::nullopt, std::nullopt, 0, std::nullopt},
        {"consent not asked yet", 1, -1, 1, -1},
        {"rated flag holding 2 is not rated", 2, std::nullopt, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        auto& prefs = e.prefs();
        if (c.ratedBefore) prefs.SetInt("isRated", *c.ratedBefore);
        if (c.consentBefore) prefs.SetInt("isConsentYes", *c.consentBefore);
        prefs.SetInt("CurrentLevel", 6);
        prefs.SetInt("CurrentLevelIsland_2", 3);
        if (c.age) prefs.SetInt("PlayerAge", *c.age);
        prefs.SetInt("ReviveCounter", 2);
        prefs.SetFloat("CameraSensivity", 7.5f);
        prefs.SetString("InventoryItemName0", "Stone Hatchet");
        prefs.SetInt("touchkit.joystick.size", 3);  // a platform component's own key
        // Clears the pending state, so that the check at the end of the loop sees changes made by
        // the wipe alone.
        prefs.Flush();

        Constants::DeletePrefs();

        std::vector<std::string> left;
        for (auto& [key, value] : prefs.Entries()) left.push_back(key);
        std::vector<std::string> expected{"isRated"};
        if (c.consentAfter) expected.push_back("isConsentYes");
        if (c.age) expected.push_back("PlayerAge");
        // Both lists are sorted so that the comparison does not depend on the order in which the
        // store returns its entries.
        std::sort(left.begin(), left.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
        // With no age stored the read falls back to the 16 passed in, which shows that the wipe
        // did not invent a value.
        EXPECT_EQ(prefs.GetInt("PlayerAge", 16), c.age.value_or(16));
        EXPECT_EQ(prefs.GetInt("isRated", -99), c.ratedAfter);
        if (c.consentAfter) {
            EXPECT_EQ(prefs.GetInt("isConsentYes", -99), *c.consentAfter);
        }
        // The stored 7.5 is gone, so the read gives the default of 5.
        EXPECT_FLOAT_EQ(prefs.GetFloat("CameraSensivity", 5), 5);
        EXPECT_TRUE(prefs.HasPendingChanges()) << "the wipe must wait for the store's next flush";
    }
}

TEST(PrefsManager, setValueToPrefStoresAndFlushesAtOnce) {
    engine::Engine e;
    EXPECT_EQ(PrefsManager::GetValueFromPref("CurrentLevel"), 0);
    PrefsManager::SetValueToPref("CurrentLevel", 4);
    EXPECT_EQ(PrefsManager::GetValueFromPref("CurrentLevel"), 4);
    // Outside a SaveScope, each set is flushed before the call returns.
    EXPECT_FALSE(e.prefs().HasPendingChanges());
}

// A whole save (the inventory's clear and every entry) writes once, when its outermost scope
// ends: a kill at any moment in between leaves the store file at the last whole save.
TEST(PrefsManager, aKillInsideASaveScopeLeavesTheStoreAtTheLastWholeSave) {
    namespace fs = std::filesystem;
    testsupport::TempFolder folder{"save-scope"};
    const fs::path path = folder.path() / "prefs.db";
    const fs::path killed = folder.path() / "killed.db";
    engine::Log log;
    auto store = engine::PrefStore::OpenFile(path, log);
    ASSERT_NE(store, nullptr);
    engine::EngineOptions options;
    // The engine gets a plain pointer and the test keeps ownership. The store is declared first,
    // so it is destroyed after the engine that uses it.
    options.prefs = store.get();
    engine::Engine e(options);
    {
        PrefsManager::SaveScope whole(e);
        PrefsManager::ClearInventoryPrefs();
        // Stores quantities 1, 2 and 3 in slots 0 to 2, which is why the check on the copy expects
        // 3 items and a quantity of 3 in slot 2.
        for (int k = 0; k < 3; ++k) PrefsManager::SaveInvemtoryItems("Inventory", "Wood", k + 1);
        PrefsManager::SetValueToPref("CurrentLevel", 2);
    }
    EXPECT_FALSE(store->HasPendingChanges());
    {
        PrefsManager::SaveScope outer(e);
        PrefsManager::ClearInventoryPrefs();
        {
            // The end of this nested scope must not write, or the copy made below would hold a
            // cleared inventory with one new item.
            PrefsManager::SaveScope inner(e);
            PrefsManager::SaveInvemtoryItems("Inventory", "Stone", 9);
        }
        // On its own this call would flush at once; inside the outer scope the flush has to wait.
        PrefsManager::SetValueToPref("CurrentLevel", 3);
        EXPECT_TRUE(store->HasPendingChanges()) << "only the outermost scope's end writes";
        // The files as a kill would leave them now.
        fs::copy_file(path, killed);
        // SQLite can keep committed data in the write-ahead file until a checkpoint, so copying
        // the main file alone could miss the first save.
        fs::copy_file(path.string() + "-wal", killed.string() + "-wal");
    }
    EXPECT_FALSE(store->HasPendingChanges());

    auto afterKill = engine::PrefStore::OpenFile(killed, log);
    ASSERT_NE(afterKill, nullptr);
    // The copy still shows the first save, three Wood entries and level 2, with nothing from the
    // half-finished second one.
    EXPECT_EQ(afterKill->GetInt("InventorytotalItem"), 3);
    EXPECT_EQ(afterKill->GetString("InventoryItemName0"), "Wood");
    EXPECT_EQ(afterKill->GetInt("InventoryItemQuantity2"), 3);
    EXPECT_EQ(afterKill->GetInt("CurrentLevel"), 2);
    // The live store has the second save: the clear reset the count, so Stone is the one item, in
    // slot 0.
    EXPECT_EQ(store->GetInt("InventorytotalItem"), 1);
    EXPECT_EQ(store->GetString("InventoryItemName0"), "Stone");
    EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
}

TEST(SoundSwitch, readsOnWhenAbsentAndStoresWithoutFlushing) {
    engine::Engine e;
    EXPECT_TRUE(Constants::IsSound());
    // Flushed first, so the pending change seen below can come only from storing the switch.
    e.prefs().Flush();
    Constants::IsSound(false);
    EXPECT_EQ(e.prefs().GetInt("Sound", -1), 0);
    EXPECT_FALSE(Constants::IsSound());
    EXPECT_TRUE(e.prefs().HasPendingChanges());
    Constants::IsSound(true);
    EXPECT_EQ(e.prefs().GetInt("Sound", -1), 1);
}

TEST(LevelProgression, firstLevelIsOpenAndUnlockingWorksOnce) {
    engine::Engine e;
    EXPECT_FALSE(Constants::isLevelLocked(0));
    EXPECT_TRUE(Constants::isLevelLocked(3));
    // Takes the current level and opens the one after it, so 2 writes Level3 = 1. The second call
    // finds that level open and returns false.
    EXPECT_TRUE(Constants::UnlockNextLevel(2));
    EXPECT_EQ(e.prefs().GetInt("Level3"), 1);
    EXPECT_FALSE(Constants::isLevelLocked(3));
    EXPECT_FALSE(Constants::UnlockNextLevel(2));
    EXPECT_EQ(Constants::GetLevelStars(3), 0);
    e.prefs().SetInt("star3", 2);
    EXPECT_EQ(Constants::GetLevelStars(3), 2);
}

TEST(PlayerExperience, readsTenWhenAbsentButAddsToZero) {
    engine::Engine e;
    EXPECT_EQ(Constants::playerXP(), 10);
    // Adding starts from 0 when the key is absent, not from the 10 that reading reports: the
    // result is 5 rather than 15, and 7 more makes 12.
    Constants::playerXP(5);
    EXPECT_EQ(e.prefs().GetInt("playerXP", -1), 5);
    EXPECT_EQ(Constants::playerXP(), 5);
    Constants::playerXP(7);
    EXPECT_EQ(Constants::playerXP(), 12);
}

TEST(PlayerExperience, addingSaturatesInsteadOfWrapping) {
    engine::Engine e;
    // One below the limit plus 10 would overflow an int, so the sum has to stop at INT_MAX; the
    // negative case mirrors it at INT_MIN.
    e.prefs().SetInt("playerXP", INT_MAX - 1);
    Constants::playerXP(10);
    EXPECT_EQ(Constants::playerXP(), INT_MAX);
    e.prefs().SetInt("playerXP", INT_MIN + 1);
    Constants::playerXP(-10);
    EXPECT_EQ(Constants::playerXP(), INT_MIN);
}

TEST(PlayerExperience, levelIsTheLastThresholdReached) {
    struct Case {
        std::optional<int> xp;
        int level;
    };
    // Rows sit on both sides of a threshold: 109 is still level 1 and 110 is level 2. Absent
    // experience reads as 10 and so gives level 1, while -1 lies below the first threshold and
    // gives level -1.
    const Case cases[] = {
        {std::nullopt, 1}, {-1, -1},   {0, 0},      {9, 0},        {10, 1},       {109, 1},      {110, 2},
        {310, 3},          {19999, 9}, {20000, 10}, {4999999, 10}, {5000000, 11}, {INT_MAX, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp ? std::to_string(*c.xp) : "absent");
        engine::Engine e;
        if (c.xp) e.prefs().SetInt("playerXP", *c.xp);
        EXPECT_EQ(Constants::playerLevel(), c.level);
        EXPECT_TRUE(Constants::isXpReached(c.level));
        // Holds at both ends too: 12 is not reached even at INT_MAX, and level 0 is not reached at
        // -1.
        EXPECT_FALSE(Constants::isXpReached(c.level + 1));
    }
}

}  // namespace
