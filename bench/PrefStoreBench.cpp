#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "tests/support/TempFolder.h"
#include "platform/engine/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

// Folders go under $TMPDIR when set: point it at the disk you care about (a tmpfs hides the fsync cost).

// The inventory save: each of its 34 entries is written and flushed on its own.
void BM_ThirtyFourFlushedWritesOnDisk(benchmark::State& state) {
    const auto sync = state.range(0) != 0 ? engine::PrefSync::Full : engine::PrefSync::Normal;
    testsupport::TempFolder folder{"prefstore-bench"};
    engine::Log log;
    auto store = engine::OpenSqlitePrefStore(folder.path() / "prefs.db", log, sync);
    if (folder.path().empty() || !store) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(34);
    for (int k = 0; k < 34; ++k) {
        keys.push_back("InventorySlot" + std::to_string(k));
    }
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys) {
            store->SetInt(key, round);
            if (!store->Flush()) {
                state.SkipWithError("flush failed");
                return;
            }
        }
    }
    state.SetLabel(sync == engine::PrefSync::Full ? "synchronous=FULL" : "synchronous=NORMAL");
    state.counters["flushes"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 34.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThirtyFourFlushedWritesOnDisk)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state) {
    testsupport::TempFolder folder{"prefstore-bench"};
    engine::Log log;
    auto store = engine::PrefStore::OpenFile(folder.path() / "prefs.db", log);
    if (folder.path().empty() || !store) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(200);
    for (int k = 0; k < 200; ++k) {
        keys.push_back("InventorySlot" + std::to_string(k));
        store->SetInt(keys.back(), k);
    }
    store->Flush();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[next]));
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_ReadInt);

}  // namespace
