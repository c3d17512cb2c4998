#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "platform/ads/SimulatedNetwork.h"

namespace {

// A frame in which the ad network has nothing due: what every frame of play pays for it.
void BM_AdNetworkFrameWithNothingDue(benchmark::State& state) {
    ads::SimulatedNetwork net;
    double clock = 0;
    for (auto _ : state) {
        clock += 1.0 / 60;
        net.OnFrame(clock);
        net.RunMainThreadTasks();
    }
}
BENCHMARK(BM_AdNetworkFrameWithNothingDue);

// A frame in which one callback is due: the main thread hands the clock to the worker and
// waits while the callback runs there.
void BM_AdNetworkFrameWithOneCallbackDue(benchmark::State& state) {
    ads::SimulatedSettings settings;
    settings.latencySeconds = 0;
    ads::SimulatedNetwork net(settings);
    double clock = 0;
    long completions = 0;
    for (auto _ : state) {
        net.LoadInterstitial("unit/bench", {},
                             [&completions](std::shared_ptr<ads::InterstitialAd>,
                                            std::optional<ads::AdError>) { ++completions; });
        clock += 1.0 / 60;
        net.OnFrame(clock);
    }
    if (completions != static_cast<long>(state.iterations())) state.SkipWithError("a completion was lost");
}
BENCHMARK(BM_AdNetworkFrameWithOneCallbackDue);

}  // namespace
