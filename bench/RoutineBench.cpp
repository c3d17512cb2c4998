#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"

// What a routine's resume costs against the plain call it replaces, and what each kind of
// wait allocates. "allocs/iter" is heap allocations per iteration of the loop (per resume,
// per wait, per firing).

namespace {

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                                                       static_cast<double>(state.iterations()));
}

// The yardstick: one call through a std::function per iteration.
void BM_StdFunctionCall(benchmark::State& state) {
    long calls = 0;
    std::function<void()> f = [&calls] { ++calls; };
    benchmark::DoNotOptimize(f);
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        f();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_StdFunctionCall);

engine::Routine EveryFrame(long& resumes) {
    for (;;) {
        co_await engine::NextFrame{};
        ++resumes;
    }
}

// One resume of a routine waiting a frame at a time, with the routine phase around it.
void BM_RoutineResume(benchmark::State& state) {
    double time = 0, realTime = 0;
    long frame = 0, resumes = 0;
    engine::Scheduler scheduler(&time, &realTime, &frame);
    scheduler.Start(nullptr, EveryFrame(resumes), "wait");
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        ++frame;
        scheduler.Tick();
    }
    ReportAllocations(state, before);
    if (resumes != static_cast<long>(state.iterations())) state.SkipWithError("the routine missed a frame");
}
BENCHMARK(BM_RoutineResume);

// The floor under any scheduler: the same routine resumed straight through its handle, with
// no routine phase around it (what the compiler's coroutines cost by themselves).
void BM_BareCoroutineResume(benchmark::State& state) {
    long resumes = 0;
    engine::Routine routine = EveryFrame(resumes);
    engine::Routine::Handle h = routine.Release();
    engine::RoutineWait wait;  // where its waits go, with no scheduler
    h.promise().wait = &wait;
    h.resume();  // to its first wait
    for (auto _ : state) {
        h.resume();
        benchmark::ClobberMemory();
    }
    h.destroy();
    if (resumes != static_cast<long>(state.iterations())) state.SkipWithError("the routine missed a resume");
}
BENCHMARK(BM_BareCoroutineResume);

constexpr int kBatch = 1000;

// Time per call or resume, for the batch benchmarks.
benchmark::Counter PerItem() {
    return benchmark::Counter(kBatch,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The yardstick for a frame's routines: a thousand separate std::function objects called in turn.
void BM_StdFunctionCallBatch(benchmark::State& state) {
    std::vector<long> counts(kBatch);
    std::vector<std::function<void()>> calls;
    for (long& c : counts) calls.emplace_back([&c] { ++c; });
    for (auto _ : state) {
        for (auto& f : calls) f();
        benchmark::ClobberMemory();
    }
    state.counters["per call"] = PerItem();
}
BENCHMARK(BM_StdFunctionCallBatch);

// A thousand routines each waiting a frame at a time: one routine phase resumes them all.
void BM_RoutineResumeBatch(benchmark::State& state) {
    double time = 0, realTime = 0;
    long frame = 0;
    std::vector<long> resumes(kBatch);
    engine::Scheduler scheduler(&time, &realTime, &frame);
    for (long& r : resumes) scheduler.Start(nullptr, EveryFrame(r), "wait");
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        ++frame;
        scheduler.Tick();
    }
    state.counters["per resume"] = PerItem();
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                                                       static_cast<double>(state.iterations()));
    for (long r : resumes)
        if (r != static_cast<long>(state.iterations())) {
            state.SkipWithError("a routine missed a frame");
            break;
        }
}
BENCHMARK(BM_RoutineResumeBatch);

// The floor of the batch: a thousand routines resumed straight through their handles.
void BM_BareCoroutineResumeBatch(benchmark::State& state) {
    std::vector<long> resumes(kBatch);
    std::vector<engine::RoutineWait> waits(kBatch);  // where their waits go, with no scheduler
    std::vector<engine::Routine::Handle> handles;
    for (std::size_t i = 0; i < resumes.size(); ++i) {
        handles.push_back(EveryFrame(resumes[i]).Release());
        handles.back().promise().wait = &waits[i];
        handles.back().resume();
    }
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    state.counters["per resume"] = PerItem();
    for (auto h : handles) h.destroy();
}
BENCHMARK(BM_BareCoroutineResumeBatch);

engine::Routine SecondsEachTime(long& resumes) {
    for (;;) {
        co_await engine::Wait{0.01};
        ++resumes;
    }
}

// A timed wait that ends every frame: one wait and one resume per iteration.
void BM_WaitSeconds(benchmark::State& state) {
    double time = 0, realTime = 0;
    long frame = 0, resumes = 0;
    engine::Scheduler scheduler(&time, &realTime, &frame);
    scheduler.Start(nullptr, SecondsEachTime(resumes), "wait");
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        ++frame;
        time += 0.02;
        scheduler.Tick();
    }
    ReportAllocations(state, before);
    if (resumes != static_cast<long>(state.iterations())) state.SkipWithError("the routine missed a frame");
}
BENCHMARK(BM_WaitSeconds);

engine::Routine UntilWithCapture(long& resumes, const long& frame, std::string label) {
    const long* seen = &frame;
    long last = 0;
    for (;;) {
        // A condition capturing more than a std::function keeps inline (three pointers).
        co_await engine::WaitUntil{[seen, &last, &resumes] { return *seen > last && resumes >= 0; }};
        last = *seen;
        ++resumes;
        benchmark::DoNotOptimize(label);
    }
}

// A condition wait begun and ended every frame, its condition capturing three values.
void BM_WaitUntilWithCapture(benchmark::State& state) {
    double time = 0, realTime = 0;
    long frame = 0, resumes = 0;
    engine::Scheduler scheduler(&time, &realTime, &frame);
    scheduler.Start(nullptr, UntilWithCapture(resumes, frame, "a label too long for small strings"), "wait");
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        ++frame;
        scheduler.Tick();
    }
    ReportAllocations(state, before);
    if (resumes != static_cast<long>(state.iterations())) state.SkipWithError("the routine missed a frame");
}
BENCHMARK(BM_WaitUntilWithCapture);

class Caller : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BenchCaller";
    static void Reflect(engine::TypeBuilder<Caller>& t) { t.Op("Ring", &Caller::Ring); }
    void Ring() { ++rings; }
    long rings = 0;
};

// A repeating delayed call of an operation by name ("call Ring every 0.02 s"), firing once
// per frame.
void BM_RepeatingCallFiring(benchmark::State& state) {
    engine::Engine e;
    e.registry.Add<Caller>();
    auto* c = e.CreateObject("Bell")->Add<Caller>();
    c->CallEvery("Ring", 0.02f, 0.02f);
    e.Step(0.02f);
    const long start = c->rings;
    const std::size_t before = bench::Allocations();
    for (auto _ : state) e.scheduler.Tick(), e.time.time += 0.02, ++e.time.frameCount;
    ReportAllocations(state, before);
    if (c->rings - start < static_cast<long>(state.iterations()) - 1)
        state.SkipWithError("the call missed a firing");
}
BENCHMARK(BM_RepeatingCallFiring);

engine::Routine OneStep(long& steps) {
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
}

// A routine started, resumed once and ended per iteration: what starting one allocates once
// the frames of ended routines can be taken again.
void BM_RoutineStartToEnd(benchmark::State& state) {
    double time = 0, realTime = 0;
    long frame = 0, steps = 0;
    engine::Scheduler scheduler(&time, &realTime, &frame);
    scheduler.Start(nullptr, OneStep(steps), "warm");
    ++frame;
    scheduler.Tick();
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        scheduler.Start(nullptr, OneStep(steps), "step");
        ++frame;
        scheduler.Tick();
    }
    ReportAllocations(state, before);
    if (steps != 2 * (static_cast<long>(state.iterations()) + 1))
        state.SkipWithError("a routine missed a step");
}
BENCHMARK(BM_RoutineStartToEnd);

// A delayed call of an operation by name ("call Ring in 0.01 s"), scheduled and fired once per
// frame.
void BM_DelayedCallScheduledAndFired(benchmark::State& state) {
    engine::Engine e;
    e.registry.Add<Caller>();
    auto* c = e.CreateObject("Bell")->Add<Caller>();
    c->CallLater("Ring", 0.01f);
    e.Step(0.02f);
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        c->CallLater("Ring", 0.01f);
        e.time.time += 0.02, ++e.time.frameCount;
        e.scheduler.Tick();
    }
    ReportAllocations(state, before);
    if (c->rings != static_cast<long>(state.iterations()) + 1) state.SkipWithError("a call did not fire");
}
BENCHMARK(BM_DelayedCallScheduledAndFired);

}  // namespace
