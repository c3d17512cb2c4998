/*
 * Measures what the preference store costs on a real disk: single flushed writes, a whole save at
 * once, reads, and opening after a clean close or a kill. Each benchmark makes its own temporary
 * folder and store, does its setup outside the timed loop, and reports an error instead of a
 * figure when a step it checks fails. The folder is declared before the store, so the store is
 * destroyed first.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/SqlitePrefStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Folders go under $TMPDIR when set: point it at the disk you care about (a tmpfs hides the fsync cost).

// The inventory save: each of its 34 entries is written and flushed on its own.
void BM_ThirtyFourFlushedWritesOnDisk(benchmark::State& state) {
    // The benchmark argument picks the mode: 1 for full sync, 0 for normal.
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
    // Goes up with every iteration, so each write carries a value different from the one stored
    // before.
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
    // A rate counter is divided by the elapsed time: 1000 iterations in 2 seconds show as 17000
    // flushes per second.
    state.counters["flushes"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 34.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThirtyFourFlushedWritesOnDisk)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One game save (a flush of 34 changed keys) at a time, as the game thread sees it: the mean,
// the 99th percentile and the worst, over many saves, so the WAL checkpoints are among them.
void BM_GameSaveLatencyOnDisk(benchmark::State& state) {
    testsupport::TempFolder folder{"prefstore-bench"};
    engine::Log log;
    auto store = engine::OpenSqlitePrefStore(folder.path() / "prefs.db", log, engine::PrefSync::Normal);
    if (!store) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    std::vector<double> micros;
    std::int32_t round = 0;
    // Makes each value a little over 200 characters, and the round number at its end makes it
    // differ from the last save.
    const std::string padding(200, 'x');
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < 34; ++k)
            store->SetString("InventoryItemName" + std::to_string(k), padding + std::to_string(round));
        // The clock covers the flush alone. Setting the 34 strings counts towards the benchmark's
        // own time but not towards the percentiles.
        const auto start = std::chrono::steady_clock::now();
        if (!store->Flush()) {
            state.SkipWithError("flush failed");
            return;
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Of 3000 sorted samples this takes index 2970, which leaves 29 above it in the order.
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    // Counts the samples strictly above 2000 microseconds, as `upper_bound` steps past any that
    // equal it.
    state.counters["over_2ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
}
// The fixed count gives the percentile and the maximum the same number of samples on every run.
BENCHMARK(BM_GameSaveLatencyOnDisk)->Iterations(3000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Times lookups of keys that are all present, going round 200 of them so that no single key is
// read over and over.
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
        // Wraps without a division: after index 199 comes 0.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_ReadInt);

// Opening a store of 291 keys that a kill left with its write-ahead log beside it (the log
// checked as the store's own, then replayed), against opening it after a clean close.
void BM_OpenStoreOnDisk(benchmark::State& state) {
    const bool killed = state.range(0) != 0;
    testsupport::TempFolder folder{"prefstore-bench"};
    const fs::path source = folder.path() / "source.db";
    const fs::path path = folder.path() / "prefs.db";
    engine::Log log;
    auto writer = engine::OpenSqlitePrefStore(source, log, engine::PrefSync::Normal);
    if (folder.path().empty() || !writer)
        return state.SkipWithError("cannot open a store in the temporary folder");
    for (int k = 0; k < 291; ++k) writer->SetInt("key." + std::to_string(k), k);
    if (!writer->Flush()) return state.SkipWithError("flush failed");
    // SQLite folds the log into the database and removes it when the last connection closes. For
    // the kill case the writer therefore stays open, which keeps the "-wal" file there to be
    // copied.
    if (!killed) writer.reset();
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs a fresh copy, since opening and closing the store changes its files.
        // Removing a file that is not there is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(path.string() + suffix));
        fs::copy_file(source, path);
        // The shared-memory file is not copied: SQLite rebuilds it from the log on opening.
        if (killed) fs::copy_file(fs::path(source.string() + "-wal"), fs::path(path.string() + "-wal"));
        state.ResumeTiming();
        auto store = engine::OpenSqlitePrefStore(path, log, engine::PrefSync::Normal);
        // Reads back the last key written, inside the timed part, so an open that lost the data
        // cannot pass as a fast one.
        if (!store || store->GetInt("key.290") != 290)
            return state.SkipWithError("the keys did not come back");
        state.PauseTiming();
        // Closes the store with the clock stopped, so the cost of closing stays out of the result.
        store.reset();
        state.ResumeTiming();
    }
    state.SetLabel(killed ? "with the log of a kill" : "after a clean close");
}
BENCHMARK(BM_OpenStoreOnDisk)
    ->ArgName("killed")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
