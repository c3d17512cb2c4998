#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "inventory/SaveHutPreFebs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPlacer.h"

namespace {

const std::string kFloor = "Floor_Wood(Clone)";

// A game with a building saver that rebuilds floors, and `count` floors saved in a row.
struct SavedFloors {
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    castaway::Game game{castaway::DefaultContentDir(), *store};
    castaway::SaveHutPreFebs* saver = nullptr;

    explicit SavedFloors(int count) {
        engine::Engine& e = game.engine();
        engine::Object* floor = e.prefabs().Get("Floor_Wood");
        if (!floor) return;
        saver = e.CreateObject("Island")->Add<castaway::SaveHutPreFebs>();
        saver->preFebs = {engine::Prefab{"Floor_Wood", floor}};
        saver->fileName = {kFloor};
        auto& prefs = e.prefs();
        prefs.SetInt("isHouseBuild", 1);
        prefs.SetInt("Count" + kFloor, count);
        for (int i = 0; i < count; ++i) {
            prefs.SetFloat("positionx" + std::to_string(i) + kFloor, 3.0f * static_cast<float>(i % 20));
            prefs.SetFloat("positionz" + std::to_string(i) + kFloor, 3.0f * static_cast<float>(i / 20));
        }
        // The saver's own start loads them once; the benches load again from an empty world.
        e.Step();
        Clear();
    }
    void Clear() {
        saver->m_Floor_Wood.clear();
        game.engine().Destroy(saver->newBuilding.get());
        game.engine().Step();
    }
};

// Rebuilding a saved base at the island's start: every floor is copied, placed, recorded again
// (which saves every list once more) and probed for support.
void BM_RebuildSavedFloors(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SavedFloors world(count);
    if (!world.saver) {
        state.SkipWithError("the floor template is missing");
        return;
    }
    for (auto _ : state) {
        world.saver->LoadBuildings();
        state.PauseTiming();
        const auto rebuilt = world.saver->m_Floor_Wood.size();
        world.Clear();
        if (rebuilt != static_cast<std::size_t>(count)) {
            state.SkipWithError("not every floor came back");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildSavedFloors)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// One more floor placed beside `count` standing ones: the support probe meets every placed
// piece's box, and the saver writes every list again.
void BM_PlaceFloorBesideOthers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SavedFloors world(count);
    if (!world.saver) {
        state.SkipWithError("the floor template is missing");
        return;
    }
    engine::Engine& e = world.game.engine();
    world.saver->LoadBuildings();
    const survival::BuildingPiece* tmpl = e.prefabs().Get("Floor_Wood")->Get<survival::BuildingPiece>();
    for (auto _ : state) {
        survival::BuildingPiece* placed = survival::BuildingPlacer::Place(e, *tmpl, {-30, 0, -30}, 0);
        state.PauseTiming();
        world.saver->m_Floor_Wood.pop_back();
        e.Destroy(placed->Building()->owner());
        e.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceFloorBesideOthers)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
