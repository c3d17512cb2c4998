#include <benchmark/benchmark.h>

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

// One whole inventory save with every slot full (24 backpack, 6 hotbar, 4 worn pieces): the
// clear and each of the 34 entries flushed on its own, against a store file on disk. Point
// $TMPDIR at the disk you care about; a tmpfs hides the cost of syncing.
void BM_InventorySaveEverySlotFullOnDisk(benchmark::State& state) {
    testsupport::TempFolder folder{"inventory-bench"};
    engine::Log openLog;
    auto store = engine::PrefStore::OpenFile(folder.path() / "prefs.db", openLog);
    if (!store) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    castaway::Game game(castaway::DefaultContentDir(), *store);
    engine::Engine& e = game.engine();
    engine::Object* player = e.prefabs().Get("player");
    if (!player) {
        state.SkipWithError("the player prefab is missing");
        return;
    }
    e.Clone(*player);
    e.Step();
    auto* inventory = castaway::InventoryController::Instance();
    if (!inventory || !inventory->Database()) {
        state.SkipWithError("the player has no working inventory");
        return;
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

    for (auto _ : state) inventory->UpdatePrefsInventory();

    if (store->GetInt("InventorytotalItem") != 24 || store->GetInt("HotBartotalItems") != 6 ||
        store->GetInt("FeetTotalItem") != 1 || store->HasPendingChanges())
        state.SkipWithError("the save did not write the whole layout");
    state.counters["entries"] = 34;
}
BENCHMARK(BM_InventorySaveEverySlotFullOnDisk)->Unit(benchmark::kMillisecond);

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
