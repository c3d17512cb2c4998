/*
 * Checks that work handed over from another thread runs on the thread that steps the engine, in
 * the order it was queued. Functions and routines go into one queue, which Engine::Step drains, so
 * the queue tests push first, step, and then look at what the work recorded about itself. The ad
 * tests send work from a network callback down the same path, and ask which game a thread belongs
 * to.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ads/AdsRuntime.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "tests/support/TempFolder.h"

namespace {

struct Ran {
    int index;
    std::thread::id thread;
    long frame;
};

// The entry is made before the first co_await, so it shows the frame in which the routine started.
// The coroutine keeps references to out and e, so both must outlive it.
engine::Routine Record(std::vector<Ran>& out, int index, engine::Engine& e) {
    out.push_back({index, std::this_thread::get_id(), e.time.frameCount});
    co_await engine::NextFrame{};
}

engine::Routine Note(std::vector<std::string>& order, const char* what) {
    order.emplace_back(what);
    co_await engine::NextFrame{};
}

TEST(DispatcherThreads, functionsAndRoutinesQueuedOnAnotherThreadRunOnTheMainThreadInOrder) {
    engine::Engine e;
    engine::MainThreadDispatcher::Of(e);
    std::shared_ptr<engine::DispatchQueue> queue = engine::MainThreadDispatcher::Queue(e);
    std::vector<Ran> ran;
    constexpr int kCount = 300;
    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        // Every third a plain function, the rest routines: one queue, one order.
        for (int i = 0; i < kCount; ++i) {
            if (i % 3 == 0)
                queue->Push([&ran, i, &e] {
                    ran.push_back({i, std::this_thread::get_id(), e.time.frameCount});
                });
            else
                queue->PushRoutine([&ran, i, &e] { return Record(ran, i, e); });
        }
        pushed = true;
    });
    // The main thread keeps stepping frames while the other thread pushes.
    while (!pushed) e.Step();
    producer.join();
    // The loop can end with work still queued, as the last pushes may land after its final Step
    // had drained the queue. After join nothing more can come, so this one Step must run the rest.
    e.Step();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(ran[i].index, i);
        EXPECT_EQ(ran[i].thread, std::this_thread::get_id());
    }
}

TEST(DispatcherThreads, theNetworksOwnRunnerAndTheGamesWorkShareTheDispatcher) {
    engine::Engine e;
    ads::AdsRuntime& rt = ads::AdsRuntime::Of(e);
    ads::SimulatedSettings settings;
    settings.latencySeconds = 0;
    ads::SimulatedNetwork& net = rt.InstallSimulated(settings);
    std::vector<std::string> order;
    std::thread::id callbackThread, runnerThread;
    // A load's callback comes on the network's worker; what it hands to the network's runner and
    // to the game's queue arrives on the main thread, in the order handed over.
    net.LoadInterstitial("unit/a", {},
                         [&](std::shared_ptr<ads::InterstitialAd>, std::optional<ads::AdError>) {
                             callbackThread = std::this_thread::get_id();
                             net.RunOnMainThread([&] {
                                 runnerThread = std::this_thread::get_id();
                                 order.push_back("runner");
                             });
                             rt.mainThread().PushRoutine([&] { return Note(order, "routine"); });
                         });
    // One Step covers the whole path: the load is due at once, its callback runs on the worker,
    // and both tasks then run here. The results are read without a lock, which relies on Step
    // having waited for the worker.
    e.Step();
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(runnerThread, std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<std::string>{"runner", "routine"}));
}

TEST(DispatcherThreads, aThreadOfNoGameHasNoGameToQueueFor) {
    engine::Engine e;
    ads::AdsRuntime::Of(e);
    // Starts as a non-null pointer, so the null below can only have come from the call on the
    // other thread.
    engine::Engine* found = &e;
    std::thread stranger([&] { found = ads::AdsRuntime::CallingGame(); });
    stranger.join();
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ads::AdsRuntime::CallingGame(), &e);
}

TEST(Dispatcher, queuedWorkSurvivesASceneChange) {
    testsupport::TempFolder content;
    content.Write("scenes/build.json", R"({"scenes": ["first", "second"]})");
    content.Write("scenes/first.json", R"({"objects": [{"name": "A"}]})");
    content.Write("scenes/second.json", R"({"objects": [{"name": "B"}]})");
    engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
    ASSERT_TRUE(e.scenes().LoadBuildList());
    ASSERT_TRUE(e.scenes().LoadSceneNow("first"));
    engine::MainThreadDispatcher::Of(e);
    std::vector<Ran> ran;
    // Queued while the first scene is loaded and not stepped until the second has replaced it;
    // exactly one entry means the work was neither dropped nor run twice.
    engine::MainThreadDispatcher::Queue(e)->PushRoutine([&] { return Record(ran, 7, e); });
    ASSERT_TRUE(e.scenes().LoadSceneNow("second"));
    e.Step();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].index, 7);
}

}  // namespace
