#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationWorld.h"

namespace {

// The test island with every game type, as the game loads it.
std::unique_ptr<engine::Engine> TestIsland(benchmark::State& state) {
    auto e =
        std::make_unique<engine::Engine>(engine::EngineOptions{.contentDir = castaway::DefaultContentDir()});
    castaway::RegisterGameTypes(e->registry);
    e->log.enabled = false;
    if (!e->scenes().LoadBuildList() || !e->scenes().LoadSceneNow("test-island")) {
        state.SkipWithError("the test island did not load");
        return nullptr;
    }
    if (!navigation::HasNavMesh(*e)) state.SkipWithError("the test island has no navigation mesh");
    return e;
}

// Collecting the island's static geometry and building its navigation mesh.
void BM_BuildTestIslandNavMesh(benchmark::State& state) {
    auto e = TestIsland(state);
    if (!e) return;
    for (auto _ : state)
        if (!navigation::RebuildNavMesh(*e)) state.SkipWithError("the rebuild failed");
    const navigation::NavMesh* mesh = navigation::NavigationWorld::Of(*e).currentMesh();
    state.counters["tiles"] = mesh ? mesh->tileCount() : 0;
    state.counters["polygons"] = mesh ? mesh->polygonCount() : 0;
}
BENCHMARK(BM_BuildTestIslandNavMesh)->Unit(benchmark::kMillisecond);

// Taking the island's mesh from the cache instead: its bytes read back, checked and set up.
void BM_TestIslandNavMeshFromCache(benchmark::State& state) {
    auto e = TestIsland(state);
    if (!e) return;
    const navigation::NavMesh* mesh = navigation::NavigationWorld::Of(*e).currentMesh();
    const std::string bytes = mesh->ToBytes();
    std::string error;
    for (auto _ : state)
        if (!navigation::NavMesh::FromBytes(bytes, mesh->settings(), error))
            state.SkipWithError("the cache was refused");
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_TestIslandNavMeshFromCache)->Unit(benchmark::kMillisecond);

// Points on the island's mesh, picked the same way every run.
std::vector<engine::Vec3> MeshPoints(engine::Engine& e, int count) {
    std::vector<engine::Vec3> points;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    while (static_cast<int>(points.size()) < count) {
        navigation::NavMeshHit hit;
        if (navigation::SamplePosition(e, {-40 + 80 * next(), 4, -40 + 80 * next()}, hit, 4))
            points.push_back(hit.position);
    }
    return points;
}

// A frame of 100 agents crossing the island (one iteration = one frame of 1/60 s); each one
// that arrives is sent on to the next point, so all of them keep walking.
void AgentsFrame(benchmark::State& state, int kAgents) {
    auto e = TestIsland(state);
    if (!e) return;
    std::vector<engine::Vec3> points = MeshPoints(*e, kAgents * 4);
    std::vector<navigation::NavAgent*> agents;
    std::vector<int> leg(kAgents, 1);
    for (int i = 0; i < kAgents; ++i) {
        engine::Object* o = e->CreateObject("Bench Walker " + std::to_string(i));
        o->SetPosition(points[static_cast<std::size_t>(i * 4)]);
        auto* a = o->Add<navigation::NavAgent>();
        a->speed = 3.5f + 0.02f * static_cast<float>(i);
        a->stoppingDistance = 0.5f;
        a->SetDestination(points[static_cast<std::size_t>(i * 4 + 1)]);
        agents.push_back(a);
    }
    navigation::NavigationWorld& world = navigation::NavigationWorld::Of(*e);
    double walked = 0;
    long frames = 0;
    for (auto _ : state) {
        std::vector<engine::Vec3> before;
        before.reserve(agents.size());
        for (auto* a : agents) before.push_back(a->object().Position());
        world.Step(1.0f / 60.0f);
        for (int i = 0; i < kAgents; ++i) {
            navigation::NavAgent* a = agents[static_cast<std::size_t>(i)];
            walked += engine::Vec3::Distance(before[static_cast<std::size_t>(i)], a->object().Position());
            if (a->remainingDistance() <= a->stoppingDistance) {
                leg[static_cast<std::size_t>(i)] = (leg[static_cast<std::size_t>(i)] + 1) % 4;
                a->SetDestination(points[static_cast<std::size_t>(i * 4 + leg[static_cast<std::size_t>(i)])]);
            }
        }
        ++frames;
    }
    // Average speed of an agent over the run: shows they were walking, not standing.
    state.counters["speed"] = frames ? walked / (kAgents * frames / 60.0) : 0;
}
void BM_HundredAgentsFrame(benchmark::State& state) { AgentsFrame(state, 100); }
BENCHMARK(BM_HundredAgentsFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The same with 20, 100 and 500 agents: the crowd's cost should follow the count.
void BM_AgentsFrame(benchmark::State& state) { AgentsFrame(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_AgentsFrame)->Arg(20)->Arg(100)->Arg(500)->Iterations(600)->Unit(benchmark::kMicrosecond);

// A background load of the test island from a scene without scenery, as the loading screen
// does it, without a mesh cache: "worstFrameMs" is the longest frame the game thread ran
// meanwhile (the mesh used to be built inside the switching frame), "frames" how many frames
// the load took. Arg 0 waits for the mesh in the switching frame, as headless runs do; arg 1
// waits over frames, as a shown window does.
void BM_LoadTestIslandInTheBackground(benchmark::State& state) {
    auto e =
        std::make_unique<engine::Engine>(engine::EngineOptions{.contentDir = castaway::DefaultContentDir()});
    castaway::RegisterGameTypes(e->registry);
    e->log.enabled = false;
    navigation::NavigationWorld& world = navigation::NavigationWorld::Of(*e);
    if (!e->scenes().LoadBuildList()) return state.SkipWithError("no build list");
    e->scenes().waitForGatesOverFrames = state.range(0) != 0;
    double worst = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e->scenes().LoadSceneNow("survival-test");
        state.ResumeTiming();
        auto op = e->scenes().LoadSceneAsync("test-island");
        while (op && !op->isDone()) {
            const auto start = std::chrono::steady_clock::now();
            e->Step();
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
        if (!navigation::HasNavMesh(*e)) state.SkipWithError("the island has no mesh");
    }
    state.counters["worstFrameMs"] = worst;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["prepared"] = world.preparedCount();
    state.counters["builds"] = world.buildCount();
}
BENCHMARK(BM_LoadTestIslandInTheBackground)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
