#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace {

engine::Routine WaitEveryFrame(long& resumes) {
    for (;;) {
        co_await engine::NextFrame{};
        ++resumes;
    }
}

// The cost of the routine phase for one routine that waits a frame at a time.
void BM_ResumeOneWaitingRoutine(benchmark::State& state) {
    double time = 0, realTime = 0;
    long frame = 0, resumes = 0;
    engine::Scheduler scheduler(&time, &realTime, &frame);
    scheduler.Start(nullptr, WaitEveryFrame(resumes), "wait");
    for (auto _ : state) {
        ++frame;
        scheduler.Tick();
    }
    if (resumes != static_cast<long>(state.iterations()))
        state.SkipWithError("the routine did not resume every frame");
}
BENCHMARK(BM_ResumeOneWaitingRoutine);

class Idle : public engine::Component {
public:
    void Update() override { ++frames; }
    long frames = 0;
};

// One whole frame of a scene of a thousand objects that do next to nothing: the engine's
// own overhead per frame.
void BM_FrameOfThousandIdleObjects(benchmark::State& state) {
    engine::Engine e;
    std::vector<Idle*> idle;
    for (int i = 0; i < 1000; ++i) idle.push_back(e.CreateObject("Idle" + std::to_string(i))->Add<Idle>());
    e.Step();  // their Start
    for (auto _ : state) e.Step();
    for (Idle* c : idle)
        if (c->frames != static_cast<long>(state.iterations()) + 1) {
            state.SkipWithError("an object missed a frame");
            break;
        }
}
BENCHMARK(BM_FrameOfThousandIdleObjects);

class Still : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BenchStill";
    static void Reflect(engine::TypeBuilder<Still>&) {}
};

// The same frame when the thousand have no Update at all (scenery, colliders, markers): the
// frame does not call them, so it costs next to the engine's overhead alone. Against
// BM_FrameOfThousandIdleObjects in the same run.
void BM_FrameOfThousandStillObjects(benchmark::State& state) {
    engine::Engine e;
    e.registry.Add<Still>();
    for (int i = 0; i < 1000; ++i) e.CreateObject("Still" + std::to_string(i))->Add<Still>();
    e.Step();
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_FrameOfThousandStillObjects);

}  // namespace
