// The window's frame on the test island at 1280x720, drawn by whatever OpenGL the display
// offers (Mesa's software renderer under tests/app/window/with-display.sh), and the share of it
// spent outside the game's own step: gathering and drawing the world, the interface, reading
// events.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/engine/Engine.h"

namespace {

void TestIslandFrame(benchmark::State& state) {
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(CASTAWAY_CONTENT_DIR, *store);
    castaway::window::WindowOptions options;
    options.hidden = true;
    options.mute = true;
    options.frames = 0;
    castaway::window::WindowFrontEnd front(game.engine(), options);
    std::string why;
    if (!front.Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    if (!game.engine().scenes().LoadSceneNow("test-island")) {
        state.SkipWithError("the test island did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) front.Frame(castaway::ScenarioRunner::kFrame);
    double inGame = 0, total = 0;
    for (auto _ : state) {
        front.Frame(castaway::ScenarioRunner::kFrame);
        inGame += front.lastGameSeconds();
        total += front.lastFrameSeconds();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = total / frames * 1e3;
    state.counters["game_ms"] = inGame / frames * 1e3;
    state.counters["outside_game_share"] = total > 0 ? (total - inGame) / total : 0;
}
BENCHMARK(TestIslandFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
