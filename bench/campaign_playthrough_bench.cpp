#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <sstream>

#include "app/Game.h"
#include "app/PackCommand.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole campaign as the scenario test plays it, headless: how many times faster than real
// time its game time passes on this machine's CPU ("x_real_time", the goal 500), and the mean
// frame against a menu frame's cost.
void BM_CampaignPlaythroughHeadless(benchmark::State& state) {
    // The scenario files sit beside the content folder in the source tree.
    const std::filesystem::path scenario =
        castaway::DefaultContentDir().parent_path() / "tests" / "scenarios" / "campaign-playthrough.scn";
    double cpu = 0;
    double gameSeconds = 0;
    double frames = 0;
    for (auto _ : state) {
        auto store = engine::PrefStore::InMemory();
        castaway::Game game(castaway::DefaultContentDir(), *store);
        castaway::ScratchDownloadCache cache(game.engine());
        std::ostringstream out;
        castaway::ScenarioRunner runner(game.engine(), out);
        const double start = ProcessCpuSeconds();
        const int failures = runner.RunFile(scenario);
        cpu += ProcessCpuSeconds() - start;
        if (failures != 0) return state.SkipWithError("the campaign playthrough failed");
        gameSeconds += game.engine().time.unscaledTime;
        frames += static_cast<double>(game.engine().time.frameCount);
    }
    state.counters["x_real_time"] = gameSeconds / cpu;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["frame_us"] = cpu / frames * 1e6;
}
BENCHMARK(BM_CampaignPlaythroughHeadless)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
