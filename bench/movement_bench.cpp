#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "platform/engine/Input.h"
#include "platform/survival/FirstPersonController.h"

namespace {

// One frame of the test island with the player walking in circles over the terrain and
// around its obstacles: the first-person body, its character controller moves and the
// physics step, with everything else the island holds.
void BM_TestIslandFrameWithThePlayerWalking(benchmark::State& state) {
    auto prefs = engine::PrefStore::InMemory();
    castaway::Game game(castaway::DefaultContentDir(), *prefs);
    engine::Engine& e = game.engine();
    if (!game.ready() || !e.scenes().LoadSceneNow("test-island")) {
        state.SkipWithError("the test island did not load");
        return;
    }
    engine::Object* player = e.FindTagged("Player");
    auto* body = player ? player->Get<survival::FirstPersonController>() : nullptr;
    if (!body) {
        state.SkipWithError("the test island has no first-person player");
        return;
    }
    auto& input = engine::Input::Of(e);
    input.SetAxis("Vertical", 1);
    long frames = 0;
    for (auto _ : state) {
        // Turn a little every frame and come back to the start now and then, so the walk
        // keeps crossing the same ground instead of leaving the island.
        input.AddAxisDelta("Mouse X", 0.2f);
        if (++frames % 600 == 0) body->Teleport(0, 2.05f, 0);
        e.Step(1.0f / 60);
    }
    state.counters["speed"] = body->speed();
}
BENCHMARK(BM_TestIslandFrameWithThePlayerWalking);

}  // namespace
