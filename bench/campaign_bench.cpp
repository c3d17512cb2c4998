#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "campaign/GameManager.h"
#include "campaign/ManagerIsland2.h"
#include "characters/AI.h"
#include "characters/WaveController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/survival/TimeOfDay.h"

namespace {

// One frame of the first island at its busiest: the evening after the hut (step 6) with every
// step group, the tutorial, the HUD and the markers on, the night falling and the monster
// roaming, the swarm buzzing at the nest. Compare with a 16.7 ms frame.
void BM_FrameOfFirstIslandAtNightWithTheMonsterRoaming(benchmark::State& state) {
    engine::Engine e(engine::EngineOptions{.contentDir = castaway::DefaultContentDir()});
    castaway::RegisterGameTypes(e.registry);
    e.scenes().LoadBuildList();
    e.prefs().SetInt("CurrentLevel", 6);
    e.prefs().SetInt("isToturialPoPUpStarted", 1);
    if (!e.scenes().LoadSceneNow("island-1")) return state.SkipWithError("island-1 did not load");
    e.Step();
    castaway::GameManager* gm = castaway::GameManager::Instance(e);
    for (auto& group : gm->Levels) group->SwitchOn(true);
    gm->BigFootAI->SwitchOn(true);
    gm->campFireIndicator->SwitchOn(true);
    gm->ToturialPopUp(0);
    gm->timeOfDay->SetStopTime(false);
    gm->timeOfDay->m_DayDuration = 100000;  // the night lasts through the run
    gm->timeOfDay->SetHour(21);
    e.RunFrames(30);
    const engine::Vec3 from = gm->BigFootAI->Position();
    for (auto _ : state) e.Step();
    if (engine::Vec3::Distance(from, gm->BigFootAI->Position()) < 0.01f)
        state.SkipWithError("the monster did not roam");
    if (!gm->timeOfDay->IsNight()) state.SkipWithError("the night did not hold");
}
BENCHMARK(BM_FrameOfFirstIslandAtNightWithTheMonsterRoaming)->Unit(benchmark::kMicrosecond);

// One frame of the second island at its busiest, loaded from content/scenes/island-2.json: on
// the way to the master (step 4) with both guards patrolling their routes, the tribe gathered in
// the master's camp (the master, his guard and eight more the bench adds round them) and a wave
// of four hunters sent after the player. "frameShare" is the mean frame as a share of 16.7 ms.
void BM_FrameOfSecondIslandWithTheTribeInCampAndAWave(benchmark::State& state) {
    auto prefs = engine::PrefStore::InMemory();
    prefs->SetInt("CurrentLevelIsland_2", 4);
    castaway::Game game(castaway::DefaultContentDir(), *prefs);
    engine::Engine& e = game.engine();
    e.log.enabled = false;
    if (!game.ready() || !e.scenes().LoadSceneNow("island-2"))
        return state.SkipWithError("island-2 did not load");
    e.Step();
    castaway::ManagerIsland2* director = castaway::ManagerIsland2::Instance(e);
    engine::Object* camp = e.FindByPath("/AIGroup/Master Camp");
    engine::Object* master = e.FindByPath("/AIGroup/Master Camp/Master");
    engine::Object* guard = e.FindByPath("/AIGroup/Guard A");
    engine::Object* bow = e.prefabs().Get("tribe-guard-bow");
    engine::Object* spear = e.prefabs().Get("tribe-guard-spear");
    engine::Object* hunter = e.prefabs().Get("wave-hunter");
    if (!director || !director->Player || !camp || !master || !guard || !bow || !spear || !hunter)
        return state.SkipWithError("the island or the NPC prefabs are not as expected");

    const engine::Vec3 centre = master->Position();
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8;
        e.Clone(i % 2 ? *bow : *spear, centre + engine::Vec3{5 * std::sin(a), 1, 5 * std::cos(a)},
                engine::Quat::Euler(0, 0, 0), camp)
            ->name = "Tribe Member " + std::to_string(i);
    }
    engine::Object* waveObject = e.CreateObject("Bench Wave");
    auto* wave = waveObject->Add<castaway::WaveController>();
    wave->timeInterval = {2, 4};
    std::vector<engine::Ref<castaway::AI>> hunters;
    const engine::Vec3 player = director->Player->Position();
    for (int i = 0; i < 4; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 4;
        engine::Object* h = e.Clone(*hunter, player + engine::Vec3{22 * std::sin(a), 3, 22 * std::cos(a)},
                                    engine::Quat::Euler(0, 0, 0), waveObject);
        auto* ai = h->Get<castaway::AI>();
        ai->huntPlayer = true;
        ai->SpawnNPC();
        wave->enemy.emplace_back(ai);
        hunters.emplace_back(ai);
    }
    e.RunFrames(60);
    const engine::Vec3 guardFrom = guard->Position();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        e.Step(1.0f / 60);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (engine::Vec3::Distance(guardFrom, guard->Position()) < 0.01f)
        state.SkipWithError("the guard did not patrol");
    int hunting = 0;
    for (auto& ai : hunters) hunting += ai && ai->Mode() != "Inert";
    int tribe = 0;
    for (auto& child : camp->children()) tribe += child->Get<castaway::AI>() != nullptr;
    state.counters["tribeInCamp"] = tribe;
    state.counters["huntersOnTheMesh"] = hunting;
    state.counters["frameShare"] = total / static_cast<double>(state.iterations()) / 16.7;
}
BENCHMARK(BM_FrameOfSecondIslandWithTheTribeInCampAndAWave)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
