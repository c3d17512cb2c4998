#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/engine/Input.h"
#include "platform/physics/SphereCollider.h"
#include "platform/survival/FirstPersonController.h"

namespace {

// The test island with the player walking, as in the movement bench, plus `count` copies of
// one trigger zone spread over the island. With `moving` every copy is carried round a
// small circle each frame, as an NPC carries its sensing sphere.
void TriggerFrame(benchmark::State& state, bool moving, float radius, float spread = 80) {
    const int count = static_cast<int>(state.range(0));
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
    engine::Object* zone = e.CreateObject("Zone");
    auto* sphere = zone->Add<physics::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    zone->SwitchOn(false);
    std::vector<engine::Object*> copies;
    unsigned seed = 77;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<engine::Vec3> homes;
    for (int i = 0; i < count; ++i) {
        engine::Vec3 at{spread * (next() - 0.5f), 1.5f, spread * (next() - 0.5f)};
        engine::Object* copy = e.Clone(*zone, at, engine::Quat{});
        copy->SwitchOn(true);
        copies.push_back(copy);
        homes.push_back(at);
    }
    auto& input = engine::Input::Of(e);
    input.SetAxis("Vertical", 1);
    e.Step(1.0f / 60);
    long frames = 0;
    for (auto _ : state) {
        input.AddAxisDelta("Mouse X", 0.2f);
        if (++frames % 600 == 0) body->Teleport(0, 2.05f, 0);
        if (moving) {
            const float a = 0.05f * static_cast<float>(frames);
            for (std::size_t i = 0; i < copies.size(); ++i)
                copies[i]->SetPosition(homes[i] + engine::Vec3{std::cos(a + static_cast<float>(i)), 0,
                                                               std::sin(a + static_cast<float>(i))});
        }
        e.Step(1.0f / 60);
    }
    state.counters["triggers"] = count;
}

// Zones standing still (pickups, quest zones): 500 and 2,000 copies.
void BM_FrameWithStandingTriggerCopies(benchmark::State& state) { TriggerFrame(state, false, 1.0f); }
BENCHMARK(BM_FrameWithStandingTriggerCopies)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same zone copied 500 and 2,000 times into one heap a few metres across (a stack of
// dropped pickups): every copy overlaps every other.
void BM_FrameWithHeapedTriggerCopies(benchmark::State& state) { TriggerFrame(state, false, 1.0f, 4.0f); }
BENCHMARK(BM_FrameWithHeapedTriggerCopies)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// 8 m spheres carried about, overlapping one another and the ground.
void BM_FrameWithMovingSensingSpheres(benchmark::State& state) { TriggerFrame(state, true, 8.0f); }
BENCHMARK(BM_FrameWithMovingSensingSpheres)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
