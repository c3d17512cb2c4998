#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ads/AdsRuntime.h"
#include "platform/ads/AdsTypes.h"
#include "platform/ads/MainThreadDispatcher.h"
#include "platform/engine/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

struct Ran {
    int index;
    std::thread::id thread;
    long frame;
};

engine::Routine Record(std::vector<Ran>& out, int index, engine::Engine& e) {
    out.push_back({index, std::this_thread::get_id(), e.time.frameCount});
    co_await engine::NextFrame{};
}

TEST(DispatcherThreads, workQueuedOnAnotherThreadRunsOnTheMainThreadInOrder) {
    engine::Engine e;
    ads::RegisterAdsTypes(e.registry);
    ads::AdsRuntime& rt = ads::AdsRuntime::Of(e);
    ads::MainThreadDispatcher::Ensure(e);
    std::vector<Ran> ran;
    constexpr int kCount = 300;
    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        rt.BindThisThread();
        for (int i = 0; i < kCount; ++i)
            EXPECT_TRUE(ads::MainThreadDispatcher::Enqueue([&ran, i, &e] { return Record(ran, i, e); }));
        pushed = true;
    });
    // The main thread keeps stepping frames while the other thread pushes.
    while (!pushed) e.Step();
    producer.join();
    e.Step();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(ran[i].index, i);
        EXPECT_EQ(ran[i].thread, std::this_thread::get_id());
    }
}

TEST(DispatcherThreads, aThreadOfNoGameCannotQueue) {
    engine::Engine e;
    bool accepted = true;
    std::thread stranger(
        [&] { accepted = ads::MainThreadDispatcher::Enqueue([] { return engine::Routine{}; }); });
    stranger.join();
    EXPECT_FALSE(accepted);
}

TEST(Dispatcher, queuedWorkSurvivesASceneChange) {
    testsupport::TempFolder content;
    content.Write("scenes/build.json", R"({"scenes": ["first", "second"]})");
    content.Write("scenes/first.json", R"({"objects": [{"name": "A"}]})");
    content.Write("scenes/second.json", R"({"objects": [{"name": "B"}]})");
    engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
    ads::RegisterAdsTypes(e.registry);
    ASSERT_TRUE(e.scenes().LoadBuildList());
    ASSERT_TRUE(e.scenes().LoadSceneNow("first"));
    ads::MainThreadDispatcher::Ensure(e);
    std::vector<Ran> ran;
    ASSERT_TRUE(ads::MainThreadDispatcher::Enqueue([&] { return Record(ran, 7, e); }));
    ASSERT_TRUE(e.scenes().LoadSceneNow("second"));
    e.Step();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].index, 7);
}

}  // namespace
