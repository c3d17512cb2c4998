/*
 * Checks a preference store that wraps another one: changes reach the inner store on Flush, and a
 * callback runs once after each flush that succeeds. Two tests use a real file and open it again,
 * so they judge what reached the disk. The third uses an inner store that can refuse writes, to
 * follow a failed flush and its retry.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/system/SyncedPrefStore.h"
#include "tests/support/TempFolder.h"

namespace {

using castaway_system::SyncedPrefStore;

// An inner store whose disk refuses writes while `refuse` is set.
class RefusingStore : public engine::PrefStore {
public:
    bool refuse = false;
    int written = 0;

protected:
    bool WritePending(bool,
                      const std::map<std::string, std::optional<engine::PrefValue>, std::less<>>&) override {
        // A refusal returns before the count, so `written` holds accepted batches, not attempts or
        // keys.
        if (refuse) return false;
        ++written;
        return true;
    }
};

TEST(SyncedPrefStore, everyFlushedKeyReachesTheFileAndEachFlushIsFollowedByOneCall) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "prefs.db";
    engine::Log log;
    int calls = 0;
    {
        SyncedPrefStore store(engine::PrefStore::OpenFile(path, log), [&] { ++calls; });
        store.SetInt("CurrentLevel", 3);
        store.SetString("PlayerName", "Sam");
        EXPECT_EQ(calls, 0) << "nothing is copied before a flush";
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(calls, 1);
        // This key is already in the file, so the second flush must carry a removal along with a
        // new value.
        store.DeleteKey("PlayerName");
        store.SetFloat("CameraSensivity", 2.5f);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(store.Location(), path);
    }
    SyncedPrefStore reopened(engine::PrefStore::OpenFile(path, log), nullptr);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 3);
    EXPECT_FALSE(reopened.HasKey("PlayerName"));
    EXPECT_FLOAT_EQ(reopened.GetFloat("CameraSensivity"), 2.5f);
}

TEST(SyncedPrefStore, aWipeClearsTheFileBeforeTheNewKeys) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "prefs.db";
    engine::Log log;
    {
        SyncedPrefStore store(engine::PrefStore::OpenFile(path, log), nullptr);
        store.SetInt("CurrentLevel", 5);
        store.SetInt("isConsentYes", 1);
        ASSERT_TRUE(store.Flush());
        store.DeleteAll();
        // Set after the wipe but within the same flush. Applied in the wrong order, the wipe would
        // take this key too; left out, isConsentYes would survive and the count would be 2.
        store.SetInt("CurrentLevel", 0);
        ASSERT_TRUE(store.Flush());
    }
    auto file = engine::PrefStore::OpenFile(path, log);
    EXPECT_EQ(file->Entries().size(), 1u);
    // The fallback of -1 keeps a missing key from passing as the stored 0.
    EXPECT_EQ(file->GetInt("CurrentLevel", -1), 0);
}

TEST(SyncedPrefStore, aRefusedFlushCallsNothingAndKeepsTheChangesForTheNextOne) {
    auto inner = std::make_unique<RefusingStore>();
    // Taken before the move: ownership passes to the store, but the object stays in place, so the
    // reference holds while the store lives.
    RefusingStore& disk = *inner;
    int calls = 0;
    SyncedPrefStore store(std::move(inner), [&] { ++calls; });
    store.SetInt("CurrentLevel", 2);
    disk.refuse = true;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.savingFails());
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(calls, 0);
    disk.refuse = false;
    // Nothing is set again in between, so the value can only come from the changes kept after the
    // refusal.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.savingFails());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(disk.written, 1);
    EXPECT_EQ(disk.GetInt("CurrentLevel"), 2);
}

}  // namespace
