/*
 * Drives a file-backed store through failing and working flushes and checks that the notice speaks
 * on each change of state and stays silent in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/SavingNotice.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "tests/support/DiskThatTakesNoMore.h"
#include "tests/support/TempFolder.h"

namespace castaway {
namespace {

// The player is told once that nothing is being saved, and once that saving works again.
TEST(SavingNotice, tellsOnceWhenSavingStopsAndOnceWhenItResumes) {
    testsupport::TempFolder folder;
    engine::Log log;
    auto store = engine::PrefStore::OpenFile(folder.path() / "prefs.db", log);
    ASSERT_NE(store, nullptr);
    SavingNotice notice;
    // Nothing has failed yet, so there is nothing to tell.
    EXPECT_EQ(notice.Check(*store), "");
    {
        // The disk stays full until this object goes out of scope at the closing brace; the flush
        // after the block relies on that.
        testsupport::DiskThatTakesNoMore full;
        store->SetString("progress", std::string(20000, 'p'));
        ASSERT_FALSE(store->Flush());
        EXPECT_EQ(notice.Check(*store), SavingNotice::kStopped);
        // A second failure in a row is no change of state.
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(notice.Check(*store), "") << "said once";
    }
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(notice.Check(*store), SavingNotice::kResumed);
    EXPECT_EQ(notice.Check(*store), "");
}

}  // namespace
}  // namespace castaway
