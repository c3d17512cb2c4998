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

}  // namespace
