#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "inventory/InventoryController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"
#include "tests/support/TempFolder.h"

namespace {

// A game whose player has every slot full (24 backpack, 6 hotbar, 4 worn pieces), saving to
// `store`; null (with the benchmark skipped) when the content does not allow it.
std::unique_ptr<castaway::Game> GameWithFullInventory(benchmark::State& state, engine::PrefStore& store) {
    auto game = std::make_unique<castaway::Game>(castaway::DefaultContentDir(), store);
    engine::Engine& e = game->engine();
    engine::Object* player = e.prefabs().Get("player");
    if (!player) {
        state.SkipWithError("the player prefab is missing");
        return nullptr;
    }
    e.Clone(*player);
    e.Step();
    auto* inventory = castaway::InventoryController::Find(e);
    if (!inventory || !inventory->Database()) {
        state.SkipWithError("the player has no working inventory");
        return nullptr;
    }
    auto fill = [&](const char* collection, const std::vector<std::string>& names) {
        auto* c = survival::ItemCollectionRegistry::Find(e, collection);
        for (int k = 0; c && k < c->SlotCount(); ++k) {
            auto def =
                inventory->Database()->GetItemByName(names[static_cast<std::size_t>(k) % names.size()]);
            c->GetSlot(k)->GetItemHolder()->SetItem(survival::ItemRecord::Make(def, 1));
        }
    };
    fill("Inventory", {"Wood", "Stone", "Axe", "Torch", "Bow", "Leaves"});
    fill("Hotbar", {"Hatchet", "Pickaxe", "Bone Club"});
    fill("Head Equipment", {"Leather Helmet"});
    fill("Torso Equipment", {"Leather Chestplate"});
    fill("Legs Equipment", {"Leather Leggings"});
    fill("Feet Equipment", {"Leather Boots"});
    e.log.enabled = false;
    return game;
}

// A store file in a fresh folder and a game over it whose player has every slot full;
// `inventory` stays null (the benchmark skipped) when either cannot be had.
struct FullInventoryOnDisk {
    testsupport::TempFolder folder{"inventory-bench"};
    engine::Log openLog;
    std::filesystem::path path = folder.path() / "prefs.db";
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::OpenFile(path, openLog);
    std::unique_ptr<castaway::Game> game;
    castaway::InventoryController* inventory = nullptr;

    explicit FullInventoryOnDisk(benchmark::State& state) {
        if (!store) {
            state.SkipWithError("cannot open a store in the temporary folder");
            return;
        }
        game = GameWithFullInventory(state, *store);
        if (game) inventory = castaway::InventoryController::Find(game->engine());
    }
};

bool WholeLayoutSaved(const engine::PrefStore& store) {
    return store.GetInt("InventorytotalItem") == 24 && store.GetInt("HotBartotalItems") == 6 &&
           store.GetInt("FeetTotalItem") == 1 && !store.HasPendingChanges();
}

// One whole inventory save with every slot full, against a store file on disk. Point $TMPDIR at
// the disk you care about; a tmpfs hides the cost of syncing.
void BM_InventorySaveEverySlotFullOnDisk(benchmark::State& state) {
    FullInventoryOnDisk game(state);
    if (!game.inventory) return;
    for (auto _ : state) game.inventory->UpdatePrefsInventory();
    if (!WholeLayoutSaved(*game.store)) state.SkipWithError("the save did not write the whole layout");
    state.counters["entries"] = 34;
}
BENCHMARK(BM_InventorySaveEverySlotFullOnDisk)->Unit(benchmark::kMillisecond);

// What a save would cost without the store: every key rewritten to a whole XML file, synced and
// renamed over the old one (the usual way to keep a file whole across a kill).
double RewriteXmlWithFsync(const engine::PrefStore& store, const std::filesystem::path& path) {
    const auto start = std::chrono::steady_clock::now();
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<map>\n";
    for (const auto& [key, value] : store.Entries())
        text += "  <" + std::string(engine::ToString(engine::TypeOf(value))) + " name=\"" + key +
                "\" value=\"" + engine::PrefValueText(value) + "\" />\n";
    text += "</map>\n";
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced || std::rename(temporary.c_str(), path.c_str()) != 0) return -1;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The inventory save as the game thread sees it, interleaved save by save with the fsync peer
// above on the same disk: the ratio of their medians, the save's 99th percentile and worst,
// and the size the write-ahead log reached (a log that never checkpoints grows without end).
void BM_InventorySaveAgainstFsyncPeer(benchmark::State& state) {
    FullInventoryOnDisk game(state);
    if (!game.inventory) return;
    const std::filesystem::path& path = game.path;
    engine::PrefStore* store = game.store.get();
    castaway::InventoryController* inventory = game.inventory;
    std::vector<double> saves;
    std::vector<double> peers;
    std::uintmax_t largestLog = 0;
    std::error_code ignored;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        inventory->UpdatePrefsInventory();
        saves.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        if (saves.size() % 10 == 0)
            peers.push_back(RewriteXmlWithFsync(*store, game.folder.path() / "prefs.xml"));
        largestLog = std::max(largestLog, std::filesystem::file_size(path.string() + "-wal", ignored));
        state.ResumeTiming();
    }
    if (!WholeLayoutSaved(*store) || peers.empty() || *std::min_element(peers.begin(), peers.end()) < 0) {
        state.SkipWithError("a save or its peer failed");
        return;
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double save = median(saves);
    state.counters["save_p50_us"] = save;
    state.counters["save_p99_us"] = saves[saves.size() * 99 / 100];
    state.counters["save_max_us"] = saves.back();
    state.counters["peer_p50_us"] = median(peers);
    state.counters["peer_over_save"] = median(peers) / save;
    state.counters["largest_log_MB"] = static_cast<double>(largestLog) / (1024.0 * 1024.0);
}
BENCHMARK(BM_InventorySaveAgainstFsyncPeer)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A game with the player and `scenery` plain objects besides.
std::unique_ptr<castaway::Game> GameWithScenery(benchmark::State& state, engine::PrefStore& store,
                                                int scenery) {
    auto game = std::make_unique<castaway::Game>(castaway::DefaultContentDir(), store);
    engine::Engine& e = game->engine();
    e.log.enabled = false;
    engine::Object* player = e.prefabs().Get("player");
    if (!player) {
        state.SkipWithError("the player prefab is missing");
        return nullptr;
    }
    e.Clone(*player);
    engine::Object* scene = e.CreateObject("Scenery");
    for (int i = 0; i < scenery; ++i) e.CreateObject("Stone " + std::to_string(i), scene);
    e.Step();
    return game;
}

// Finding a collection by name (pickups, detection, the hotbar do it) among thousands of objects.
void BM_FindCollectionAmongObjects(benchmark::State& state) {
    auto store = engine::PrefStore::InMemory();
    auto game = GameWithScenery(state, *store, static_cast<int>(state.range(0)));
    if (!game) return;
    engine::Engine& e = game->engine();
    for (auto _ : state)
        benchmark::DoNotOptimize(survival::ItemCollectionRegistry::Find(e, "Feet Equipment"));
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FindCollectionAmongObjects)->Arg(1000)->Arg(4000);

// Copies of the player joining a scene of 4,000 objects in one frame: each copy's drag handler
// finds every collection as it starts.
void BM_PlayerCopiesJoining(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = engine::PrefStore::InMemory();
        auto game = GameWithScenery(state, *store, 4000);
        if (!game) return;
        engine::Engine& e = game->engine();
        engine::Object* player = e.prefabs().Get("player");
        for (int i = 0; i < copies; ++i) e.Clone(*player);
        state.ResumeTiming();
        e.Step();  // every copy starts
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["copies"] = copies;
}
BENCHMARK(BM_PlayerCopiesJoining)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
