#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The store's own thread copies the write-ahead log into the file while the game goes on
// saving, so the log stays bounded however long a game runs, and saves as fast as a disk takes
// them (no gap between them for a checkpoint) still leave it bounded.
TEST(PrefStoreLogThreads, FiveThousandSavesLeaveTheLogUnderSixteenMegabytes) {
    testsupport::TempFolder folder{"prefstore-log"};
    const fs::path path = folder.path() / "prefs.db";
    const fs::path logPath = path.string() + "-wal";
    Log log;
    auto store = PrefStore::OpenFile(path, log);
    ASSERT_NE(store, nullptr);
    // An inventory save's worth of keys, each save changing every one of them.
    const std::string name(100, 'n');
    std::uintmax_t largest = 0;
    std::error_code ignored;
    for (int save = 1; save <= 5000; ++save) {
        for (int k = 0; k < 34; ++k)
            store->SetString("InventoryItem" + std::to_string(k), name + std::to_string(save));
        ASSERT_TRUE(store->Flush());
        largest = std::max(largest, fs::file_size(logPath, ignored));
    }
    EXPECT_LT(largest, std::uintmax_t{16} << 20) << "a log that never starts afresh grows past 40 MB here";
    store.reset();
    auto reopened = PrefStore::OpenFile(path, log);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("InventoryItem33"), name + "5000");
}

}  // namespace
}  // namespace engine
