/*
 * Checks how coroutines started on a component are driven frame by frame: when they first run,
 * when each kind of wait ends, what stops them, what an error does to them, and how calls delayed
 * by name keep time. Small coroutines note their progress in a trace, a counter or a frame number
 * that belongs to the test, which steps the engine and compares. Those notes are held by
 * reference, so they must outlive every resumption. StartRoutine runs a body up to its first wait
 * before it returns; later steps happen in engine frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using ::testing::ElementsAre;

using RoutineTest = EngineTest;

// Notes "name:i" at its start and after each of `steps` frames.
Routine Steps(std::vector<std::string>& trace, std::string name, int steps) {
    // Comes before any co_await, so this entry shows that the body ran inside StartRoutine and not
    // in the following frame.
    trace.push_back(name + ":0");
    for (int i = 1; i <= steps; ++i) {
        co_await NextFrame{};
        trace.push_back(name + ":" + std::to_string(i));
    }
}

// Counts the frames it is resumed in, until stopped.
Routine Forever(int& resumes) {
    // The loop has no exit, so the routine ends only when something stops it. Counting after the
    // wait leaves the starting step out: n frames give n.
    for (;;) {
        co_await NextFrame{};
        ++resumes;
    }
}

// Notes the frame in which its wait ended.
template <class Wait>
Routine AfterWait(Wait wait, const engine::Time& time, long& resumedAt) {
    // The wait is taken by value and lives in the coroutine's own frame, while time and resumedAt
    // stay references to the caller's objects.
    co_await wait;
    resumedAt = time.frameCount;
}

TEST_F(RoutineTest, aRoutineRunsAtOnceToItsFirstWaitThenOneStepPerFrame) {
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    std::vector<std::string> trace;
    RoutineHandle h = host->StartRoutine(Steps(trace, "walk", 2), "walk");
    EXPECT_THAT(trace, ElementsAre("walk:0"));
    // The handle still counts as running while the routine is suspended between frames.
    EXPECT_TRUE(engine.scheduler.IsRunning(h));
    engine.Step();
    EXPECT_THAT(trace, ElementsAre("walk:0", "walk:1"));
    engine.Step();
    EXPECT_THAT(trace, ElementsAre("walk:0", "walk:1", "walk:2"));
    // The body returns in the same step that notes "walk:2", so the routine has ended without
    // needing another frame.
    EXPECT_FALSE(engine.scheduler.IsRunning(h));
    engine.Step();
    EXPECT_EQ(trace.size(), 3u);
}

// Covers the waits that are already over when they begin: zero seconds, or a condition that is
// true from the start. Without the one-frame minimum, a loop around such a wait could spin forever
// inside one frame.
TEST_F(RoutineTest, aWaitBegunDuringAFramesUpdateEndsNoEarlierThanTheNextFrame) {
    struct Case {
        const char* name;
        std::function<Routine(const engine::Time&, long&)> make;
    };
    const Case cases[] = {
        {"NextFrame", [](const engine::Time& t, long& at) { return AfterWait(NextFrame{}, t, at); }},
        {"Wait(0)", [](const engine::Time& t, long& at) { return AfterWait(engine::Wait{0}, t, at); }},
        {"WaitUnscaled(0)",
         [](const engine::Time& t, long& at) { return AfterWait(engine::WaitUnscaled{0}, t, at); }},
        {"WaitUntil(true)",
         [](const engine::Time& t, long& at) {
             return AfterWait(engine::WaitUntil{[] { return true; }}, t, at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = engine.CreateObject(c.name);
        auto* host = o->Add<Scripted>();
        long startedAt = 0, resumedAt = 0;
        host->onUpdate = [&](Scripted& s) {
            // onUpdate is called in each frame, but the routine must start only once. Zero stands
            // for "not started yet", which works because frames seen by an update count from 1.
            if (startedAt) return;
            startedAt = s.engine().time.frameCount;
            s.StartRoutine(c.make(s.engine().time, resumedAt));
        };
        engine.RunFrames(3);
        ASSERT_NE(startedAt, 0);
        // A routine started in the update of frame n must resume in n + 1: neither later in the
        // same frame nor a frame late.
        EXPECT_EQ(resumedAt, startedAt + 1);
        // onUpdate refers to locals of this pass, so its object has to be gone before the next
        // case runs frames.
        engine.Destroy(o);
        engine.Step();
    }
}

TEST_F(RoutineTest, aRoutineStartedBetweenFramesResumesInTheNextFrame) {
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    long resumedAt = 0;
    host->StartRoutine(AfterWait(NextFrame{}, engine.time, resumedAt));
    engine.Step();
    // No frame has run before this Step, so a count of 1 means the very first frame already
    // resumed the routine.
    EXPECT_EQ(resumedAt, 1);
}

TEST_F(RoutineTest, secondsOfWaitFollowTheTimeScaleAndRealtimeIgnoresIt) {
    struct Case {
        const char* name;
        float scale;
        // A value of -1 never equals a frame index, so the scale then stays as it was.
        int switchAfter;  // frames before the scale changes to scaleAfter
        float scaleAfter;
        bool realtime;
        long resumesIn;  // frame of 0.25 s
    };
    // The wait is 1 s and a frame 0.25 s. Scale 2 adds 0.5 s a frame, so 2 frames; scale 0.5 adds
    // 0.125 s, so 8. Scale 0 adds nothing for 50 frames, then 4 more are needed: 54. The change
    // mid-wait gives 2 × 0.25 + 1 × 0.5 = 1 s, so 3 frames. All these steps are exact in binary,
    // so no rounding shifts the last frame.
    const Case cases[] = {
        {"scale 1", 1, -1, 1, false, 4},
        {"scale 2 halves the wait", 2, -1, 2, false, 2},
        {"scale 0.5 doubles it", 0.5f, -1, 0.5f, false, 8},
        {"scale 0 freezes it until the scale returns", 0, 50, 1, false, 54},
        {"a change mid-wait applies from then on", 1, 2, 2, false, 3},
        {"realtime ignores scale 0", 0, -1, 0, true, 4},
        {"realtime ignores scale 2", 2, -1, 2, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts its frame count afresh, so resumedAt can be compared
        // directly with resumesIn.
        engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
        auto* host = e.CreateObject("Host")->Add<Scripted>();
        e.time.timeScale = c.scale;
        long resumedAt = 0;
        if (c.realtime)
            host->StartRoutine(AfterWait(engine::WaitUnscaled{1}, e.time, resumedAt));
        else
            host->StartRoutine(AfterWait(engine::Wait{1}, e.time, resumedAt));
        // The limit of 200 keeps a wait that never ends from hanging the test; resumedAt then
        // stays 0 and the check below fails.
        for (int f = 0; f < 200 && resumedAt == 0; ++f) {
            // Set before the Step, so with switchAfter 2 the frames of index 0 and 1 still run at
            // the old scale.
            if (f == c.switchAfter) e.time.timeScale = c.scaleAfter;
            e.Step(0.25f);
        }
        EXPECT_EQ(resumedAt, c.resumesIn);
    }
}

TEST_F(RoutineTest, waitUntilResumesInTheFirstFrameItsConditionHolds) {
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    bool ready = false;
    int checks = 0;
    long resumedAt = 0;
    // The comma operator counts the check first and then yields ready, so every evaluation is
    // counted whatever its result.
    host->StartRoutine(AfterWait(engine::WaitUntil{[&] { return ++checks, ready; }}, engine.time, resumedAt));
    engine.RunFrames(3);
    EXPECT_EQ(resumedAt, 0);
    // Three frames make three checks: one in each frame and none while the routine was being
    // started.
    EXPECT_EQ(checks, 3);
    ready = true;
    engine.Step();
    EXPECT_EQ(resumedAt, 4);
}

// Notes the frame in which it goes on. If the other routine has already ended, co_await doesn't
// suspend and both lines are noted inside StartRoutine.
Routine Waiter(RoutineHandle other, std::vector<std::string>& trace, const engine::Time& time) {
    trace.push_back("waits");
    co_await other;
    trace.push_back("resumed in " + std::to_string(time.frameCount));
}

TEST_F(RoutineTest, aRoutineWaitingForAnotherResumesWhenThatOneEndsOrIsStopped) {
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    std::vector<std::string> trace;

    RoutineHandle walk = host->StartRoutine(Steps(trace, "walk", 2));
    host->StartRoutine(Waiter(walk, trace, engine.time));
    engine.RunFrames(3);
    // The walk ends in frame 2 and its waiter goes on in that same frame, after "walk:2", not one
    // frame later.
    EXPECT_THAT(trace, ElementsAre("walk:0", "waits", "walk:1", "walk:2", "resumed in 2"));

    trace.clear();
    int resumes = 0;
    RoutineHandle endless = host->StartRoutine(Forever(resumes));
    host->StartRoutine(Waiter(endless, trace, engine.time));
    engine.RunFrames(2);
    EXPECT_THAT(trace, ElementsAre("waits"));
    host->StopRoutine(endless);
    engine.Step();
    // Three frames ran in the first part and two here, so the stop falls between frames 5 and 6.
    // The waiter isn't resumed by StopRoutine itself but in the next frame.
    EXPECT_THAT(trace, ElementsAre("waits", "resumed in 6"));

    // One that has already ended, or never was, is no wait at all.
    trace.clear();
    // No Step follows, so the frame number is still 6 and each waiter has to run through within
    // its own start.
    host->StartRoutine(Waiter(walk, trace, engine.time));
    host->StartRoutine(Waiter(RoutineHandle{}, trace, engine.time));
    EXPECT_THAT(trace, ElementsAre("waits", "resumed in 6", "waits", "resumed in 6"));
}

TEST_F(RoutineTest, stoppedRoutinesNeverResumeAndOthersGoOn) {
    struct Case {
        const char* how;
        std::function<void(engine::Engine&, Scripted& host, const std::vector<RoutineHandle>&)> stop;
        std::vector<bool> running;  // host "x", host "x", host "y", other "x"
    };
    // Each list of flags follows the order of the handles below. The other host also has a routine
    // named "x", which has to go on in every case, so a stop by name must not reach beyond its own
    // component.
    const Case cases[] = {
        {"by handle",
         [](engine::Engine&, Scripted& h, auto& hs) { h.StopRoutine(hs[1]); },
         {true, false, true, true}},
        {"by name",
         [](engine::Engine&, Scripted& h, auto&) { h.StopRoutine("x"); },
         {false, false, true, true}},
        {"all of the owner",
         [](engine::Engine&, Scripted& h, auto&) { h.StopAllRoutines(); },
         {false, false, false, true}},
        {"by deactivating, even after reactivation",
         [](engine::Engine& e, Scripted& h, auto&) {
             // A frame passes while the object is off. Switching it on again must not bring the
             // old routines back.
             h.owner()->SwitchOn(false);
             e.Step();
             h.owner()->SwitchOn(true);
         },
         {false, false, false, true}},
        {"by disabling the parent",
         [](engine::Engine&, Scripted& h, auto&) { h.owner()->parent()->SwitchOn(false); },
         {false, false, false, true}},
        {"by destroying the owner",
         [](engine::Engine& e, Scripted& h, auto&) { e.Destroy(h.owner()); },
         {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
        // The host sits below "Camp" so that a case can switch off the parent. "Other" has no such
        // parent and stays active throughout.
        auto* host = e.CreateObject("Host", e.CreateObject("Camp"))->Add<Scripted>();
        auto* other = e.CreateObject("Other")->Add<Scripted>();
        // Sized once and never grown, because each routine keeps a reference to its element, which
        // a reallocation would leave dangling.
        std::vector<int> resumes(4, 0);
        std::vector<RoutineHandle> handles = {
            host->StartRoutine(Forever(resumes[0]), "x"), host->StartRoutine(Forever(resumes[1]), "x"),
            host->StartRoutine(Forever(resumes[2]), "y"), other->StartRoutine(Forever(resumes[3]), "x")};
        e.Step();
        c.stop(e, *host, handles);
        // One more frame lets a stop that takes effect during a frame, such as a destruction, be
        // completed before the counting starts.
        e.Step();
        std::vector<int> before = resumes;
        e.RunFrames(3);
        for (std::size_t i = 0; i < handles.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(e.scheduler.IsRunning(handles[i]), c.running[i]);
            // A running routine gains one for each of the three frames, a stopped one nothing.
            EXPECT_EQ(resumes[i] - before[i], c.running[i] ? 3 : 0);
        }
    }
}

// Stops itself by name, so it must be started as "self" on this owner. With atOnce the stop comes
// while StartRoutine is still running the first step.
Routine StopsItself(engine::Component& owner, std::vector<std::string>& trace, bool atOnce) {
    trace.push_back("before");
    if (!atOnce) co_await NextFrame{};
    // Returns to the body as usual: a coroutine can't be cut off in mid-step, so the stop shows
    // only at the next wait.
    owner.StopRoutine("self");
    trace.push_back("after stop");
    co_await NextFrame{};
    trace.push_back("never");
}

TEST_F(RoutineTest, aRoutineThatStopsItselfRunsToItsNextWaitAndEnds) {
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "in its first step" : "in a later step");
        Object* o = engine.CreateObject("Host");
        auto* host = o->Add<Scripted>();
        std::vector<std::string> trace;
        RoutineHandle h = host->StartRoutine(StopsItself(*host, trace, atOnce), "self");
        engine.RunFrames(3);
        EXPECT_THAT(trace, ElementsAre("before", "after stop"));
        EXPECT_FALSE(engine.scheduler.IsRunning(h));
        engine.Destroy(o);
        engine.Step();
    }
}

// Its stop covers the child itself too, so neither routine gets past its next wait.
Routine Child(engine::Component& owner, std::vector<std::string>& trace) {
    trace.push_back("child");
    owner.StopAllRoutines();  // the parent as well, which is still in the middle of starting us
    co_await NextFrame{};
    trace.push_back("child resumed");
}

Routine Parent(engine::Component& owner, std::vector<std::string>& trace) {
    trace.push_back("parent");
    // The child's whole first step runs inside this call, nested in the parent's own first step.
    owner.StartRoutine(Child(owner, trace), "child");
    trace.push_back("parent goes on");
    co_await NextFrame{};
    trace.push_back("parent resumed");
}

TEST_F(RoutineTest, aRoutineStoppedByOneItStartedFinishesItsStepAndNeverResumes) {
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    std::vector<std::string> trace;
    RoutineHandle h = host->StartRoutine(Parent(*host, trace), "parent");
    engine.RunFrames(2);
    // The order shows the nesting: "child" is noted before StartRoutine returns to the parent, and
    // the parent, though already stopped, still finishes its step.
    EXPECT_THAT(trace, ElementsAre("parent", "child", "parent goes on"));
    EXPECT_FALSE(engine.scheduler.IsRunning(h));
    // Neither routine may stay behind in the scheduler, even though both were stopped while being
    // started.
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

TEST_F(RoutineTest, aHandleOfAnEndedRoutineStaysEndedWhileOthersTakeItsPlace) {
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    int resumes = 0;
    std::vector<RoutineHandle> ended;
    // Each round starts a routine, stops it and lets a frame pass, so that the scheduler can give
    // its place to the next one.
    for (int i = 0; i < 3; ++i) {
        ended.push_back(host->StartRoutine(Forever(resumes), "round"));
        host->StopRoutine(ended.back());
        engine.Step();
    }
    RoutineHandle now = host->StartRoutine(Forever(resumes), "round");
    engine.Step();
    for (RoutineHandle h : ended) {
        EXPECT_FALSE(engine.scheduler.IsRunning(h));
        EXPECT_NE(h, now);
        host->StopRoutine(h);  // stops nothing: the one that took its place goes on
    }
    engine.Step();
    EXPECT_TRUE(engine.scheduler.IsRunning(now));
    // The ended routines were stopped before any frame could resume them, so both counts come from
    // the last routine, one for each Step since its start.
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(engine.scheduler.Count(), 1u);
}

// The co_await makes this a coroutine even when atOnce skips it, so the error arises inside the
// routine's step in both cases.
Routine Sinks(bool atOnce) {
    if (!atOnce) co_await NextFrame{};
    throw std::runtime_error("the raft sank");
}

TEST_F(RoutineTest, anErrorInsideARoutineIsLoggedTheRoutineEndsAndTheFrameGoesOn) {
    // A bystander that notes its updates, to show that the frame in which a routine fails still
    // runs for the others.
    engine.CreateObject("Watch")->Add<Recorder>()->updates = true;
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    RoutineHandle first = host->StartRoutine(Sinks(true), "launch");
    EXPECT_FALSE(engine.scheduler.IsRunning(first));
    EXPECT_TRUE(engine.log.Contains("Routine 'launch' stopped by an error: the raft sank"));

    RoutineHandle later = host->StartRoutine(Sinks(false), "sail");
    // Drops the lines noted while setting up, so the list below holds only those of the two
    // frames.
    Take();
    engine.RunFrames(2);
    EXPECT_TRUE(engine.log.Contains("Routine 'sail' stopped by an error: the raft sank"));
    EXPECT_FALSE(engine.scheduler.IsRunning(later));
    EXPECT_THAT(Take(), ElementsAre("Start:Watch", "Update:Watch", "Update:Watch"));
}

TEST_F(RoutineTest, waitsOnConditionsCapturingSeveralValuesResumeEachTimeAndFreeNothingTwice) {
    // Under g++ 12 a co_await temporary can be destroyed more than once; a condition that
    // captured more than fits a small buffer was then freed twice (the sanitizer build sees it).
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    int gate = 0, seen = 0, resumes = 0;
    std::string log;
    // Captures nothing and takes pointers as parameters. Parameters are copied into the
    // coroutine's frame, whereas captures would stay in the lambda object, which the coroutine
    // doesn't keep alive.
    auto waits = [](int* gate, int* seen, int* resumes, std::string* log) -> engine::Routine {
        for (int round = 1; round <= 3; ++round) {
            const int want = round;
            co_await engine::WaitUntil{
                [gate, seen, want, log] { return ++*seen, log->size() < 100 && *gate >= want; }};
            ++*resumes;
            *log += std::to_string(round);
        }
    };
    host->StartRoutine(waits(&gate, &seen, &resumes, &log));
    // In each round the gate stays shut for two frames, then opens, and the third frame resumes
    // the routine.
    for (int round = 1; round <= 3; ++round) {
        engine.RunFrames(2);
        EXPECT_EQ(resumes, round - 1);
        gate = round;
        engine.Step();
        EXPECT_EQ(resumes, round);
    }
    EXPECT_EQ(log, "123");
    // Three checks a round, two failing and one passing, over three rounds make 9. The next
    // round's condition isn't checked in the frame that begins its wait.
    EXPECT_EQ(seen, 9);
}

TEST_F(RoutineTest, aFailingWaitConditionEndsItsRoutineAndTheFrameGoesOn) {
    auto* host = engine.CreateObject("Host")->Add<Scripted>();
    bool resumed = false;
    auto waits = [](bool* after) -> engine::Routine {
        // Throws when the condition is checked in a frame, not in the body, so the line after the
        // wait must never be reached.
        co_await engine::WaitUntil{[]() -> bool { throw std::runtime_error("no tide table"); }};
        *after = true;
    };
    RoutineHandle h = host->StartRoutine(waits(&resumed), "tide");
    engine.RunFrames(2);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(engine.scheduler.IsRunning(h));
    EXPECT_TRUE(engine.log.Contains("Routine 'tide' stopped: its wait condition failed"));
}

TEST_F(RoutineTest, aRoutineCannotStartOnAnInactiveObject) {
    Object* o = engine.CreateObject("Sleeper");
    auto* host = o->Add<Scripted>();
    o->SwitchOn(false);
    std::vector<std::string> trace;
    RoutineHandle h = host->StartRoutine(Steps(trace, "nap", 1), "nap");
    // A refused start gives a handle that tests as false, and the body doesn't run even its first
    // step.
    EXPECT_FALSE(h);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(
        engine.log.Contains("Routine 'nap' couldn't be started because the object 'Sleeper' is inactive"));
}

// ---------------------------------------------------------------- delayed calls

TEST_F(RoutineTest, invokeCallsTheOperationOnceAfterItsDelay) {
    auto* probe = engine.CreateObject("Buoy")->Add<Probe>();
    probe->CallLater("Ping", 1);
    // Three frames make 0.75 s, short of the delay of 1 s; the fourth reaches it exactly.
    engine.RunFrames(3, 0.25f);
    EXPECT_EQ(probe->pings, 0);
    EXPECT_TRUE(probe->IsCallPending("Ping"));
    engine.Step(0.25f);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_FALSE(probe->IsCallPending("Ping"));
    engine.RunFrames(8, 0.25f);
    EXPECT_EQ(probe->pings, 1);
}

TEST_F(RoutineTest, invokeRepeatingCallsAtItsRateUntilCancelled) {
    auto* probe = engine.CreateObject("Buoy")->Add<Probe>();
    // The first number is the delay before the first call, the second the time between calls. With
    // 0.25 s frames, calls fall at 0.5, 0.75 and 1 s: the second, third and fourth frame.
    probe->CallEvery("Ping", 0.5f, 0.25f);
    std::vector<int> perFrame;
    for (int i = 0; i < 4; ++i) {
        engine.Step(0.25f);
        perFrame.push_back(probe->pings);
    }
    EXPECT_THAT(perFrame, ElementsAre(0, 1, 2, 3));

    probe->CancelCalls("Other");
    EXPECT_TRUE(probe->IsCallPending("Ping"));
    probe->CancelCalls("Ping");
    EXPECT_FALSE(probe->IsCallPending("Ping"));
    engine.RunFrames(4, 0.25f);
    EXPECT_EQ(probe->pings, 3);

    probe->CallEvery("Ping", 0.25f, 0.25f);
    probe->CallLater("Ping", 0.5f);
    // Without a name this drops both pending calls, the repeating and the single one, though they
    // share the name "Ping".
    probe->CancelCalls();
    engine.RunFrames(4, 0.25f);
    EXPECT_EQ(probe->pings, 3);
}

TEST_F(RoutineTest, invokingAnUnknownOperationLogsAnErrorAndSchedulesNothing) {
    auto* probe = engine.CreateObject("Buoy")->Add<Probe>();
    // The name is looked up right here and not when the delay is over: the error is logged before
    // any frame has run.
    probe->CallLater("Pong", 0.5f);
    EXPECT_TRUE(engine.log.Contains("Delayed call failed: Probe.Pong couldn't be called."));
    EXPECT_FALSE(probe->IsCallPending("Pong"));
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

TEST_F(RoutineTest, delayedCallsSurviveDeactivationButNotDestruction) {
    Object* asleep = engine.CreateObject("Asleep");
    auto* sleeper = asleep->Add<Probe>();
    Object* gone = engine.CreateObject("Gone");
    auto* dead = gone->Add<Probe>();
    Take();
    sleeper->CallLater("Ping", 0.5f);
    dead->CallEvery("Ping", 0.5f, 0.25f);  // due only after the end of the first frame
    asleep->SwitchOn(false);
    engine.Destroy(gone);
    // One second in all. The sleeper's call comes due at 0.5 s although its object is off, while
    // the destroyed one would have been called at 0.5, 0.75 and 1 s.
    engine.RunFrames(4, 0.25f);
    EXPECT_THAT(Take(), ElementsAre("Ping:Asleep"));
    // The calls of the destroyed component have to vanish silently, without a complaint about a
    // missing target.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoutineTest, anOperationReturningARoutineStartsItWhenCalledByName) {
    auto* probe = engine.CreateObject("Gull")->Add<Probe>();
    probe->CallLater("Fly", 0.5f);
    engine.Step(0.25f);
    EXPECT_TRUE(Take().empty());
    // The first of these frames reaches 0.5 s and starts the routine; the second resumes it once.
    engine.RunFrames(2, 0.25f);
    EXPECT_THAT(Take(), ElementsAre("Fly:start", "Fly:frame"));
    // Named after the operation, so it can be stopped by that name.
    probe->StopRoutine("Fly");
    engine.RunFrames(2, 0.25f);
    EXPECT_TRUE(Take().empty());

    engine::Value result;
    std::string error;
    // Called directly by name, the operation starts its routine within the call, so "Fly:start" is
    // there before any frame.
    ASSERT_TRUE(probe->type()->Call(*probe, "Fly", {}, result, error)) << error;
    EXPECT_THAT(Take(), ElementsAre("Fly:start"));
    engine.RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Fly:frame", "Fly:frame"));
}

}  // namespace
}  // namespace enginetest
