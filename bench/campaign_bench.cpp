#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "campaign/GameManager.h"
#include "platform/engine/Engine.h"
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

}  // namespace
