#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "characters/AI.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/physics/SphereCollider.h"

namespace {

// One frame of the NPC test scene with `count` more hunters placed in a ring round the player,
// every one looking for the player: sight rays every 0.3 s, the crowd moving them, their
// routines, footsteps and animation.
// One iteration is one frame of 1/60 s; 600 of them (10 s of game) each run, so the hunters
// close in, shoot and go into hiding in every run alike.
void NpcFrame(benchmark::State& state, bool sensingSphere) {
    const int count = static_cast<int>(state.range(0));
    auto prefs = engine::PrefStore::InMemory();
    castaway::Game game(castaway::DefaultContentDir(), *prefs);
    engine::Engine& e = game.engine();
    e.log.enabled = false;
    if (!game.ready() || !e.scenes().LoadSceneNow("npc-test")) {
        state.SkipWithError("the npc-test scene did not load");
        return;
    }
    engine::Object* tmpl = e.prefabs().Get("wave-hunter");
    if (!tmpl) {
        state.SkipWithError("no wave-hunter prefab");
        return;
    }
    std::vector<engine::Ref<castaway::AI>> npcs;  // some fall to each other's shots
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float r = 18.0f + 14.0f * static_cast<float>(i % 5) / 4.0f;
        engine::Object* npc =
            e.Clone(*tmpl, {r * std::sin(a), 4, r * std::cos(a)}, engine::Quat::Euler(0, 0, 0));
        npc->name = "Bench Hunter " + std::to_string(i);
        if (sensingSphere) {
            auto* sphere = npc->Add<physics::SphereCollider>();
            sphere->isTrigger = true;
            sphere->radius = 8;
        }
        auto* ai = npc->Get<castaway::AI>();
        ai->huntPlayer = true;
        ai->SpawnNPC();
        npcs.emplace_back(ai);
    }
    e.RunFrames(2);
    int inert = 0;
    for (auto& ai : npcs) inert += ai && ai->Mode() == "Inert";
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        e.Step(1.0f / 60);
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    int seeing = 0;
    int alive = 0;
    for (auto& ai : npcs) {
        seeing += ai && ai->SeesPlayer();
        alive += ai ? 1 : 0;
    }
    state.counters["aliveAtEnd"] = alive;
    state.counters["npcs"] = count;
    // The slowest frame: sight checks of NPCs that started together fall in the same frames.
    state.counters["worstFrameMs"] = worst;
    state.counters["offMesh"] = inert;
    state.counters["seeingAtEnd"] = seeing;
}

// The hunters as the game's prefabs make them.
void BM_NpcTestSceneFrame(benchmark::State& state) { NpcFrame(state, false); }
BENCHMARK(BM_NpcTestSceneFrame)->Arg(20)->Arg(100)->Arg(500)->Iterations(600)->Unit(benchmark::kMillisecond);

// Each also carrying an 8 m sensing sphere, as the measurement of the old trigger pass had them.
void BM_NpcTestSceneFrameWithSensingSpheres(benchmark::State& state) { NpcFrame(state, true); }
BENCHMARK(BM_NpcTestSceneFrameWithSensingSpheres)
    ->Arg(20)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
