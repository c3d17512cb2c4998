/*
 * Checks that ad results, from a simulated ad or raised on a second thread, arrive in the game on
 * the main thread. GameSide puts recording stubs in place of the reviver and the popups and notes
 * the thread of each call. Work goes through a queue that is emptied when the engine steps, so a
 * test first raises a result, then steps or runs the engine, and only then looks at what arrived.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "services/MainThreadHandleWork.h"
#include "shell/state/Constants.h"
#include "tests/services/AdsFixture.h"
#include "tests/state/ServiceStubs.h"

namespace {

using adstest::AdFormat;
using adstest::AdsGame;
using castaway::AdsManager;
using castaway::MainThreadHandleWork;

// What reached the game side, and on which thread.
struct GameSide {
    // One entry per revive, so the size is also the count.
    std::vector<std::thread::id> revives;
    std::vector<std::string> popups;  // "heading: text"
    std::vector<std::thread::id> popupThreads;
    // The stubs keep this object's address in their callbacks, so it must stay in place while the
    // engine runs.
    explicit GameSide(engine::Engine& e) {
        stubs::Reviver::Place(e).revive = [this] { revives.push_back(std::this_thread::get_id()); };
        stubs::Popups::Place(e).show = [this](const std::string& name, const std::string& heading,
                                              const std::string& text, bool) {
            popups.push_back(heading + ": " + text);
            popupThreads.push_back(std::this_thread::get_id());
            // The call is recorded under any name, but only the name "popup" is answered with
            // true.
            return name == "popup";
        };
    }
};

TEST(RewardDispatchThreads, watchedRewardedAdRevivesOnTheMainThreadWithTheRequestedType) {
    struct Case {
        bool rewardedReady;  // else the rewarded interstitial stands in
        ads::ShowOutcome outcome;
        int revives;
        const char* sdkLine;
    };
    const Case cases[] = {
        {true, ads::ShowOutcome::Completed, 1, "Rewarded ad granted a reward: 10 coins"},
        {false, ads::ShowOutcome::Completed, 1, "Rewarded interstitial ad rewarded : 10"},
        {true, ads::ShowOutcome::ClosedEarly, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rewardedReady ? "rewarded " : "rewarded interstitial ") +
                     std::string(ads::ToString(c.outcome)));
        AdsGame g;
        // Exactly one of the two formats is ready, which forces the choice of the ad that is
        // shown.
        AdsManager* m = g.ManagerWith(c.rewardedReady, !c.rewardedReady);
        GameSide side(g.e);
        g.sim->SetOutcome(c.rewardedReady ? AdFormat::Rewarded : AdFormat::RewardedInterstitial, c.outcome);
        g.e.time.timeScale = 0;  // the death handler stops the world during the offer
        ASSERT_TRUE(m->ShowRewardedAd("continue", 0));
        // Time is stopped for the game, yet the ad goes on: it is still open after 1.9 seconds and
        // over by 2.2.
        g.Run(1.9);
        EXPECT_TRUE(side.revives.empty()) << "the ad is still on screen";
        g.Run(0.3);
        ASSERT_EQ(static_cast<int>(side.revives.size()), c.revives);
        for (auto id : side.revives) EXPECT_EQ(id, g.mainThread);
        if (c.sdkLine) {
            EXPECT_TRUE(g.Logged(c.sdkLine));
        }
        // An ad closed early leaves the world stopped; only the reward restarts it.
        EXPECT_EQ(g.e.time.timeScale, c.revives ? 1 : 0) << "a reward puts time back to normal speed";
    }
}

TEST(RewardDispatchThreads, failedRewardedShowReachesTheGameOnTheMainThreadAndReloads) {
    struct Case {
        const char* rewardType;
        std::vector<std::string> popups;
    };
    // The type is compared with its case: "cash" brings the apology popup, while "Cash" brings
    // none.
    const Case cases[] = {
        {"cash", {"Oops: Ads Not Avaiable Try Agiain Later"}},
        {"Cash", {}},
        {"continue", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewardType);
        AdsGame g;
        AdsManager* m = g.ManagerWith(true, false);
        GameSide side(g.e);
        g.sim->SetOutcome(AdFormat::Rewarded, ads::ShowOutcome::FailedToOpen);
        // Taken before the show, so the last check can ask for exactly one reload after the
        // failure.
        int loads = g.Requests(AdFormat::Rewarded);
        g.e.time.timeScale = 0;
        // Still true, because the failure to open is reported later, while the engine runs.
        ASSERT_TRUE(m->ShowRewardedAd(c.rewardType, 5));
        g.Run(0.1);
        EXPECT_TRUE(g.Logged("Rewarded ad failed to open full screen content with error : "));
        EXPECT_EQ(side.popups, c.popups);
        for (auto id : side.popupThreads) EXPECT_EQ(id, g.mainThread);
        EXPECT_TRUE(side.revives.empty());
        // A failed show restarts time as a reward does, so the player is not left in a stopped
        // world.
        EXPECT_EQ(g.e.time.timeScale, 1);
        EXPECT_EQ(g.Requests(AdFormat::Rewarded), loads + 1);
    }
}

TEST(RewardDispatchThreads, rewardsRaisedOnAnotherThreadArriveIntactAndInOrder) {
    AdsGame g;
    // Fetched here so that the dispatcher exists before the second thread hands it work.
    engine::MainThreadDispatcher::Of(g.e);
    GameSide side(g.e);
    const std::vector<std::string> types{"Levels", "continue", "Double", "Ammo", "cash", "Cash"};
    constexpr int kRounds = 40;
    std::vector<std::string> expectLog, expectPopups;
    int expectRevives = 0;
    // Works out the expected results with the same index arithmetic as the thread below. Forty
    // rounds over six types make 7 revives, 6 popups and 27 log lines.
    for (int i = 0; i < kRounds; ++i) {
        const std::string& t = types[static_cast<std::size_t>(i) % types.size()];
        if (t == "continue")
            ++expectRevives;
        else if (t == "cash")
            expectPopups.push_back(std::string("Oops: ") + (i % 2 ? "Watch complete Ad To Get Reward"
                                                                  : "Ads Not Avaiable Try Agiain Later"));
        else
            expectLog.push_back("Video Complete" + t);
    }
    // Atomic because one thread writes it while the other polls it.
    std::atomic<bool> done{false};
    ads::AdsRuntime* runtime =
        &ads::AdsRuntime::Of(g.e);  // looked up here: engine state is the main thread's
    std::thread network([&] {
        // The calls below take no engine, so the thread has to be tied to this runtime first.
        runtime->BindThisThread();
        for (int i = 0; i < kRounds; ++i) {
            const std::string& t = types[static_cast<std::size_t>(i) % types.size()];
            // A failure for "cash" (closed flag alternating), a reward for everything else.
            if (t == "cash")
                MainThreadHandleWork::RewardedShowFailed(t, i, i % 2 == 1);
            else
                MainThreadHandleWork::GiveReward(t, i);
        }
        // Set after the last hand-over, so once the main loop sees it, everything is in the queue.
        done = true;
    });
    while (!done) g.e.Step();
    network.join();
    // Runs whatever was queued after the loop's last step had begun.
    g.e.Step();
    std::vector<std::string> logged;
    for (const auto& l : g.e.log.Captured())
        if (l.text.rfind("Video Complete", 0) == 0) logged.push_back(l.text);
    // Comparing whole lists checks text and order together, though only within one kind of result,
    // not between log lines and popups.
    EXPECT_EQ(logged, expectLog);
    EXPECT_EQ(side.popups, expectPopups);
    EXPECT_EQ(static_cast<int>(side.revives.size()), expectRevives);
    for (auto id : side.revives) EXPECT_EQ(id, g.mainThread);
}

TEST(RewardDispatchThreads, reloadsHandedToTheMainThreadReachTheManagerOrNothing) {
    AdsGame g;
    engine::MainThreadDispatcher::Of(g.e);
    // With no manager to receive it, the request is dropped when the step runs it.
    MainThreadHandleWork::RequestSdkInterstitial();
    g.e.Step();
    EXPECT_EQ(g.Requests(AdFormat::Interstitial), 0) << "no manager, nothing loaded";
    g.Manager(-1);
    // Set after the manager has started, so its start made no rewarded requests and the totals
    // below are exactly 1.
    g.e.prefs().SetInt("isConsentYes", 1);  // answered since: requests may go out
    int before = g.Requests(AdFormat::Interstitial);
    MainThreadHandleWork::RequestSdkInterstitial();
    MainThreadHandleWork::RequestAndLoadSdkRewardedAd();
    MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
    EXPECT_EQ(g.Requests(AdFormat::Interstitial), before) << "queued, not run at once";
    // One step carries out all three queued requests.
    g.e.Step();
    EXPECT_EQ(g.Requests(AdFormat::Interstitial), before + 1);
    EXPECT_EQ(g.Requests(AdFormat::Rewarded), 1);
    EXPECT_EQ(g.Requests(AdFormat::RewardedInterstitial), 1);
}

}  // namespace
