#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The store copies its write-ahead log into its file on a thread of its own; the game thread
// goes on saving meanwhile and never sees the difference.
TEST(SqlitePrefStoreThreads, checkpointsFillTheFileWhileSavesGoOnAndLoseNothing) {
    testsupport::TempFolder folder{"castaway-checkpoints"};
    const fs::path path = folder.path() / "prefs.db";
    engine::Log log;
    const std::string page(3000, 'x');  // about a page of the file for every key
    constexpr int kKeys = 100;
    constexpr int kRounds = 40;  // past the log's checkpoint size several times over
    auto value = [&](int key, int round) { return std::to_string(key) + ":" + std::to_string(round) + page; };
    {
        auto store = engine::PrefStore::OpenFile(path, log);
        ASSERT_NE(store, nullptr);
        const auto empty = fs::file_size(path);
        for (int round = 0; round < kRounds; ++round) {
            for (int key = 0; key < kKeys; ++key)
                store->SetString("slot" + std::to_string(key), value(key, round));
            ASSERT_TRUE(store->Flush());
        }
        // Only the checkpoint thread writes the file while the store is open: the game
        // thread's commits go to the log.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fs::file_size(path) < empty + kKeys * page.size() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(fs::file_size(path), empty + kKeys * page.size());
    }
    auto again = engine::PrefStore::OpenFile(path, log);
    ASSERT_NE(again, nullptr);
    for (int key = 0; key < kKeys; ++key)
        ASSERT_EQ(again->GetString("slot" + std::to_string(key)), value(key, kRounds - 1)) << key;
}

}  // namespace
