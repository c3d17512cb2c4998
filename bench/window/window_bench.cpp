// The window's frame at 1280x720, drawn by whatever OpenGL the display offers (Mesa's software
// renderer under tests/app/window/with-display.sh): the test island, and the busiest view of
// each island (the scenario files beside this one put the player there). Counters: the whole
// frame, the game's own step, the renderer's CPU time, its draw calls and triangles, and its GPU
// time where the driver has timer queries. bench/window/compare.sh runs this beside the same
// benchmark built from another revision.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/window/WindowFrontEnd.h"
#include "app/window/WorldRenderer.h"
#include "platform/engine/Engine.h"

// The scenario files beside this one.
#ifndef CASTAWAY_BENCH_DIR
#define CASTAWAY_BENCH_DIR CASTAWAY_CONTENT_DIR "/../bench/window"
#endif

namespace {

void Measure(benchmark::State& state, castaway::Game& game, castaway::window::WindowFrontEnd& front) {
    for (int i = 0; i < 30; ++i) front.Frame(castaway::ScenarioRunner::kFrame);
    double inGame = 0, total = 0;
#ifndef CASTAWAY_BENCH_FRAME_ONLY
    double cpu = 0, gpu = 0;
    double calls = 0, triangles = 0;
    int gpuFrames = 0;
#endif
    for (auto _ : state) {
        front.Frame(castaway::ScenarioRunner::kFrame);
        inGame += front.lastGameSeconds();
        total += front.lastFrameSeconds();
#ifndef CASTAWAY_BENCH_FRAME_ONLY
        const castaway::window::RenderStats& s = front.world().lastStats();
        cpu += s.cpuSeconds;
        calls += s.drawCalls;
        triangles += static_cast<double>(s.triangles);
        if (s.gpuSeconds >= 0) gpu += s.gpuSeconds, ++gpuFrames;
#else
        (void)game;
#endif
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = total / frames * 1e3;
    state.counters["game_ms"] = inGame / frames * 1e3;
#ifndef CASTAWAY_BENCH_FRAME_ONLY
    state.counters["render_cpu_ms"] = cpu / frames * 1e3;
    state.counters["draw_calls"] = calls / frames;
    state.counters["triangles"] = triangles / frames;
    if (gpuFrames > 0) state.counters["gpu_ms"] = gpu / gpuFrames * 1e3;
#endif
}

// Opens a hidden 1280x720 window over a game that ran the scenario file (or loaded the scene).
void View(benchmark::State& state, const std::string& scene, const std::string& scenario) {
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(CASTAWAY_CONTENT_DIR, *store);
    castaway::window::WindowOptions options;
    options.hidden = true;
    options.mute = true;
    options.frames = 0;
    castaway::window::WindowFrontEnd front(game.engine(), options);
    std::string why;
    if (!front.Open(why)) return state.SkipWithError(why.c_str());
    if (scenario.empty()) {
        if (!game.engine().scenes().LoadSceneNow(scene)) return state.SkipWithError("the scene did not load");
    } else {
        std::ostringstream out;
        castaway::ScenarioRunner runner(game.engine(), out);
        if (runner.RunFile(std::string(CASTAWAY_BENCH_DIR) + "/" + scenario) != 0)
            return state.SkipWithError(("the scenario failed: " + out.str()).c_str());
    }
    Measure(state, game, front);
}

void TestIslandFrame(benchmark::State& state) { View(state, "test-island", ""); }
void IslandOneBusiestView(benchmark::State& state) { View(state, "", "island-1-busiest.scn"); }
void IslandTwoBusiestView(benchmark::State& state) { View(state, "", "island-2-busiest.scn"); }

BENCHMARK(TestIslandFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(IslandOneBusiestView)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(IslandTwoBusiestView)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
