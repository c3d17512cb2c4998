/*
 * Drives the simulated ad network by hand with a clock the test holds, without an engine. The
 * results of a load or a Show wait for OnFrame(now), which carries out what is due by that time
 * with the callbacks on the network's worker thread; the tests read the outcome as soon as it
 * returns. Work meant for the main thread waits further, until RunMainThreadTasks is called. The
 * last test reads settings from files and checks the messages in the captured log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/SimulatedNetwork.h"
#include "platform/engine/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using ads::AdFormat;
using ads::ShowOutcome;

ads::SimulatedSettings Settings(double latency = 1, double show = 2) {
    ads::SimulatedSettings s;
    s.latencySeconds = latency;
    s.showSeconds = show;
    return s;
}

// Records what a loaded ad reports and on which thread.
struct Watch {
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    // Last of the fields, so it is destroyed first, before the two vectors its listeners write to.
    std::vector<engine::Connection> listening;  // to the watched ads, for as long as the watch lasts
    void Note(std::string e) {
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
};

// Each listener holds a reference to w, so w must stay where it is from here on; copying or moving
// it would leave them writing to the old one. A failure is noted with its message, such as
// "failed: Broken."
template <class Ad>
void WatchAd(const std::shared_ptr<Ad>& ad, Watch& w) {
    w.listening.push_back(ad->opened.Connect([&w] { w.Note("opened"); }));
    w.listening.push_back(ad->impressionRecorded.Connect([&w] { w.Note("impression"); }));
    w.listening.push_back(ad->closed.Connect([&w] { w.Note("closed"); }));
    w.listening.push_back(ad->failedToOpen.Connect([&w](ads::AdError e) { w.Note("failed: " + e.message); }));
}

// Moves the caller's clock on by exactly the latency and runs that frame, so the ad is there on
// return: with a latency of 1 a clock of 0 becomes 1, and a second call makes it 2. The result
// stays null if the load gives no ad.
std::shared_ptr<ads::RewardedAd> LoadRewarded(ads::SimulatedNetwork& net, double& clock) {
    std::shared_ptr<ads::RewardedAd> ad;
    net.LoadRewarded("unit/rewarded", {},
                     [&](std::shared_ptr<ads::RewardedAd> a, std::optional<ads::AdError>) { ad = a; });
    clock += net.settings().latencySeconds;
    net.OnFrame(clock);
    return ad;
}

TEST(SimulatedNetworkThreads, loadCompletesOnItsWorkerOnceTheGameClockReachesTheLatency) {
    ads::SimulatedNetwork net(Settings(1.5));
    std::vector<std::thread::id> seen;
    net.LoadInterstitial("unit/interstitial", {},
                         [&](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> e) {
                             seen.push_back(std::this_thread::get_id());
                             EXPECT_TRUE(ad && !e);
                         });
    net.OnFrame(1.49);
    EXPECT_TRUE(seen.empty()) << "not due yet";
    // The limit is inclusive: a load asked for at 0 with a latency of 1.5 is due at 1.5 itself.
    net.OnFrame(1.5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], net.workerThreadId());
    EXPECT_NE(seen[0], std::this_thread::get_id());
}

TEST(SimulatedNetworkThreads, loadResultFollowsTheFillAndTheUnitId) {
    struct Case {
        const char* unit;
        bool fill;
        const char* error;  // null: an ad
    };
    // The last two cases have fill on, so their error comes from the check of the id and not from
    // the fill.
    const Case cases[] = {
        {"unit/a", true, nullptr},
        {"unit/a", false, "No fill here."},
        {"", true, "Invalid ad unit id."},
        {"   ", true, "Invalid ad unit id."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("unit '") + c.unit + "' fill " + (c.fill ? "on" : "off"));
        ads::SimulatedNetwork net(Settings(0.5));
        net.SetFill(AdFormat::AppOpen, c.fill);
        net.SetLoadError(AdFormat::AppOpen, "No fill here.");
        bool done = false;
        net.LoadAppOpen(c.unit, {}, [&](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> e) {
            // Set before the assertions, because a failing ASSERT_TRUE returns from this lambda
            // only and the test goes on to look at done.
            done = true;
            if (c.error) {
                EXPECT_EQ(ad, nullptr);
                ASSERT_TRUE(e.has_value());
                EXPECT_EQ(e->message, c.error);
            } else {
                EXPECT_NE(ad, nullptr);
                EXPECT_FALSE(e.has_value());
            }
        });
        net.OnFrame(0.5);
        EXPECT_TRUE(done);
        // A refused load still counts as a request; the count is asserted first because the next
        // line indexes the list.
        ASSERT_EQ(net.CountRequests(AdFormat::AppOpen), 1);
        EXPECT_EQ(net.Requests()[0].unitId, c.unit) << "the id is recorded as it was sent";
    }
}

TEST(SimulatedNetworkThreads, shownAdEndsAsItsOutcomeSaysAndOnlyACompletedOneRewards) {
    struct Case {
        ShowOutcome outcome;
        std::vector<std::string> events;
        bool rewarded;
    };
    const Case cases[] = {
        {ShowOutcome::Completed, {"opened", "impression", "reward coins 10", "closed"}, true},
        {ShowOutcome::ClosedEarly, {"opened", "impression", "closed"}, false},
        {ShowOutcome::FailedToOpen, {"failed: Broken."}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ads::ToString(c.outcome)));
        ads::SimulatedNetwork net(Settings(1, 2));
        net.SetOutcome(AdFormat::Rewarded, c.outcome);
        net.SetShowError(AdFormat::Rewarded, "Broken.");
        double clock = 0;
        auto ad = LoadRewarded(net, clock);
        ASSERT_NE(ad, nullptr);
        Watch w;
        WatchAd(ad, w);
        EXPECT_TRUE(ad->CanShowAd());
        ad->Show([&](ads::Reward r) {
            w.Note("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        });
        EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
        // The clock stands at 1 after the load, and an ad that can open does so in this frame, at
        // that same time. With a show time of 2 it is still up at 2.99 and gone at 3.
        net.OnFrame(clock);
        if (c.outcome != ShowOutcome::FailedToOpen) {
            ASSERT_TRUE(net.OnScreen().has_value());
            EXPECT_EQ(net.OnScreen()->format, AdFormat::Rewarded);
            net.OnFrame(clock + 1.99);
            EXPECT_TRUE(net.OnScreen().has_value()) << "stays for the show time";
        }
        net.OnFrame(clock + 2);
        EXPECT_FALSE(net.OnScreen().has_value());
        EXPECT_EQ(w.events, c.events);
        for (auto id : w.threads) EXPECT_EQ(id, net.workerThreadId());
    }
}

TEST(SimulatedNetworkThreads, aSecondAdCannotCoverOneAlreadyOnScreen) {
    ads::SimulatedNetwork net(Settings(1, 2));
    double clock = 0;
    auto first = LoadRewarded(net, clock);
    auto second = LoadRewarded(net, clock);
    Watch w;
    WatchAd(second, w);
    first->Show(nullptr);
    // Both are shown before a frame runs, so the first has the screen by the order of the calls
    // alone, and the second gets its failure in that same frame. Its list holds nothing else: it
    // never opened.
    second->Show(nullptr);
    net.OnFrame(clock);
    EXPECT_EQ(w.events, std::vector<std::string>{"failed: Another ad is already on screen."});
}

TEST(SimulatedNetworkThreads, whatACallbackStartsWaitsForTheNextFrameEvenWithoutLatency) {
    // The order of callbacks must not depend on how fast the worker runs.
    ads::SimulatedNetwork net(Settings(0));
    std::vector<std::string> order;
    net.LoadInterstitial(
        "unit/a", {}, [&](std::shared_ptr<ads::InterstitialAd>, std::optional<ads::AdError>) {
            order.push_back("first");
            net.LoadInterstitial("unit/b", {},
                                 [&](std::shared_ptr<ads::InterstitialAd>, std::optional<ads::AdError>) {
                                     order.push_back("second");
                                 });
        });
    net.OnFrame(0);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    // Same time as before: the second load was already due at 0 but was asked for during the first
    // frame, so it takes another OnFrame to deliver it.
    net.OnFrame(0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(SimulatedNetworkThreads, mainThreadTasksRunOnlyWhenTheMainThreadAsks) {
    ads::SimulatedNetwork net(Settings(0.1));
    std::thread::id ranOn;
    net.Initialize([&](const ads::InitializationStatus& status) {
        EXPECT_EQ(status.adapters.size(), 4u);
        net.RunOnMainThread([&] { ranOn = std::this_thread::get_id(); });
    });
    net.OnFrame(0.1);
    // A default id names no thread, so finding it still there after OnFrame shows that the worker
    // only queued the task.
    EXPECT_EQ(ranOn, std::thread::id{});
    net.RunMainThreadTasks();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(SimulatedNetworkThreads, pauseWhileShowingTellsTheAppThroughTheMainThread) {
    std::vector<bool> pauses;
    ads::SimulatedNetwork::Hooks hooks;
    hooks.onAppPause = [&](bool p) { pauses.push_back(p); };
    ads::SimulatedNetwork net(Settings(1, 2), hooks);
    net.SetAppPauseWhileShowing(true);
    double clock = 0;
    auto ad = LoadRewarded(net, clock);
    ad->Show(nullptr);
    net.OnFrame(clock);
    net.RunMainThreadTasks();
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // Opened at 1 and shown for 2 seconds, the ad closes at 3, which queues the second call of the
    // hook; RunMainThreadTasks delivers it.
    net.OnFrame(clock + 2);
    net.RunMainThreadTasks();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST(SimulatedNetworkThreads, requestsRecordTheirExtrasAndTheConfigurationInForce) {
    ads::SimulatedNetwork net(Settings());
    ads::RequestConfiguration config;
    config.tagForChildDirectedTreatment = ads::ChildDirectedTreatment::True;
    net.SetRequestConfiguration(config);
    ads::AdRequest request;
    request.AddExtra("rdp", "1");
    auto banner = net.CreateBanner(
        "unit/banner",
        net.AnchoredAdaptiveBannerSize(ads::ScreenOrientation::LandscapeLeft, ads::AdSize::FullWidth),
        ads::AdPosition::Bottom);
    bool loaded = false;
    const engine::Connection listening = banner->loaded.Connect([&] { loaded = true; });
    banner->LoadAd(request);
    // Read before any frame has run: the request is recorded when LoadAd is called, with the
    // configuration set by then, not when the load completes.
    auto records = net.Requests();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].format, AdFormat::Banner);
    EXPECT_EQ(records[0].extras.at("rdp"), "1");
    EXPECT_EQ(records[0].configuration.tagForChildDirectedTreatment, ads::ChildDirectedTreatment::True);
    net.OnFrame(1);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(net.BannersOnScreen(), 1);
    // FullWidth has been turned into an actual width by the time the banner reports its size.
    EXPECT_EQ(banner->GetAdSize(), (ads::AdSize{800, 50, true}));
    banner->Destroy();
    EXPECT_EQ(net.BannersOnScreen(), 0);
}

TEST(SimulatedNetworkSettings, fileValuesReplaceTheDefaultsAndMistakesAreNamed) {
    testsupport::TempFolder dir;
    engine::Log log;
    log.StartCapture();
    dir.Write(
        "good.json",
        R"({"latencySeconds": 0.25, "formats": {"banner": {"fill": false}, "rewarded": {"outcome": "closed"}}})");
    auto s = ads::SimulatedSettings::ReadFile(dir.path() / "good.json", log);
    EXPECT_DOUBLE_EQ(s.latencySeconds, 0.25);
    EXPECT_FALSE(s.formats[AdFormat::Banner].fill);
    EXPECT_EQ(s.formats[AdFormat::Rewarded].outcome, ShowOutcome::ClosedEarly);
    // Not named in the file, so it keeps its default; a file changes only the values it gives.
    EXPECT_TRUE(s.formats[AdFormat::Interstitial].fill);
    EXPECT_TRUE(log.Captured().empty());

    struct Case {
        const char* text;
        const char* message;
    };
    const Case bad[] = {
        {R"({"latency": 1})", "unknown key \"latency\""},
        {R"({"formats": {"video": {}}})", "unknown ad format \"video\""},
        {R"({"formats": {"banner": {"outcome": "maybe"}}})", "completed, closed or failed"},
        {R"({"showSeconds": -1})", "0 or more"},
        {"{\n  \"latencySeconds\": ,\n}", "bad.json:2:"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        // Drops the previous case's message, so the count of one below belongs to this file alone.
        log.ClearCaptured();
        dir.Write("bad.json", c.text);
        auto d = ads::SimulatedSettings::ReadFile(dir.path() / "bad.json", log);
        EXPECT_DOUBLE_EQ(d.latencySeconds, ads::SimulatedSettings{}.latencySeconds) << "the defaults stay";
        ASSERT_EQ(log.Captured().size(), 1u);
        EXPECT_NE(log.Captured()[0].text.find(c.message), std::string::npos) << log.Captured()[0].text;
    }
    log.ClearCaptured();
    auto missing = ads::SimulatedSettings::ReadFile(dir.path() / "none.json", log);
    EXPECT_TRUE(log.Captured().empty()) << "no settings file simply means the defaults";
}

}  // namespace
