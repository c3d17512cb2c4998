#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace {

struct Ray {
    engine::Vec3 origin, direction;
    float length;
};

// A thousand rays over the test island, the kinds the game casts: straight down onto the
// ground (placing, dropping the camera), level at eye height (interaction, sight lines) and
// any way at all.
std::vector<Ray> IslandRays() {
    std::vector<Ray> rays;
    unsigned x = 2024;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return static_cast<float>((x >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 1000; ++i) {
        float px = -60 + 120 * next(), pz = -60 + 120 * next();
        if (i % 10 < 6) {
            rays.push_back({{px, 30, pz}, {0, -1, 0}, 60});
        } else if (i % 10 < 9) {
            float a = 6.2831853f * next();
            rays.push_back({{px * 0.4f, 3.5f, pz * 0.4f}, {std::cos(a), -0.05f, std::sin(a)}, 40});
        } else {
            engine::Vec3 d{next() - 0.5f, next() - 0.5f, next() - 0.5f};
            rays.push_back({{px, 2 + 10 * next(), pz}, d, 80});
        }
    }
    return rays;
}

// 1,000 closest-hit ray casts against the test island (target: well under 1 ms in all).
void BM_ThousandRaycastsOnTheTestIsland(benchmark::State& state) {
    engine::Engine e(engine::EngineOptions{.contentDir = castaway::DefaultContentDir()});
    castaway::RegisterGameTypes(e.registry);
    e.log.StartCapture();
    if (!e.scenes().LoadBuildList() || !e.scenes().LoadSceneNow("test-island")) {
        state.SkipWithError(e.log.Captured().empty() ? "test-island did not load"
                                                     : e.log.Captured().back().text.c_str());
        return;
    }
    e.RunFrames(3);
    const std::vector<Ray> rays = IslandRays();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays) {
            physics::RaycastHit hit;
            hits += physics::Raycast(r.origin, r.direction, hit, r.length, physics::kDefaultRaycastLayers,
                                     physics::TriggerQuery::Ignore);
        }
        benchmark::DoNotOptimize(hits);
    }
    // Rays that find nothing would make the figure meaningless.
    if (hits < 700) state.SkipWithError("too few rays hit the island");
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * static_cast<long>(rays.size()));
}
BENCHMARK(BM_ThousandRaycastsOnTheTestIsland)->Unit(benchmark::kMillisecond);

// The same thousand rays collecting every hit, nearest first (sight lines walk all of them).
void BM_ThousandRaycastAllOnTheTestIsland(benchmark::State& state) {
    engine::Engine e(engine::EngineOptions{.contentDir = castaway::DefaultContentDir()});
    castaway::RegisterGameTypes(e.registry);
    e.log.StartCapture();
    if (!e.scenes().LoadBuildList() || !e.scenes().LoadSceneNow("test-island")) {
        state.SkipWithError("test-island did not load");
        return;
    }
    e.RunFrames(3);
    const std::vector<Ray> rays = IslandRays();
    std::size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const Ray& r : rays) total += physics::RaycastAll(r.origin, r.direction, r.length).size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["hits"] = static_cast<double>(total);
}
BENCHMARK(BM_ThousandRaycastAllOnTheTestIsland)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A ray cast among `count` standing boxes, as building placement casts. With the second
// argument 1, one of them is put somewhere else before each cast, and the cast brings it up
// to date; with 0 none moved, which should cost the cast nothing more.
void BM_CastAmongStandingBoxes(benchmark::State& state) {
    engine::Engine e(engine::EngineOptions{.contentDir = castaway::DefaultContentDir()});
    castaway::RegisterGameTypes(e.registry);
    const int count = static_cast<int>(state.range(0));
    engine::Object* group = e.CreateObject("Base");
    for (int i = 0; i < count; ++i) {
        engine::Object* o = e.CreateObject("Piece " + std::to_string(i), group);
        o->localPosition = {3.0f * static_cast<float>(i % 20), 0, 3.0f * static_cast<float>(i / 20)};
        o->Add("BoxCollider");
    }
    e.RunFrames(2);
    engine::Object* moving = state.range(1) != 0 ? group->children().back().get() : nullptr;
    int hits = 0;
    float x = 0;
    for (auto _ : state) {
        if (moving) moving->SetPosition({x += 0.001f, 0, -10});
        hits += physics::Raycast({1, 5, 1}, {0, -1, 0}, 10.0f);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_CastAmongStandingBoxes)->ArgsProduct({{50, 200, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
