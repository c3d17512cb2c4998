/*
 * Checks what AdsManager puts on screen, which loads it starts and which misses it reports when
 * its ads are ready, missing, switched off or failing to open. Every test builds its own AdsGame,
 * whose network is simulated: a load takes 1 s, a full-screen ad stays 2 s, and time moves when
 * the test runs frames. ManagerWith plays the start-up loads with chosen fills and then lets all
 * formats fill, so a format missing at first can load on the next request. Start-up itself sends
 * requests, so load checks either compare with a count taken beforehand or include the start-up
 * request in the expected total.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/engine/ui/PointerBlocking.h"
#include "tests/services/AdsFixture.h"

namespace {

using adstest::AdFormat;
using adstest::AdsGame;
using castaway::AdsManager;

TEST(AdFormatsThreads, showRewardedAdPrefersTheRewardedAdThenTheRewardedInterstitial) {
    struct Case {
        bool rewardedReady;
        bool interReady;
        bool result;
        std::optional<AdFormat> shown;
        // Both load counts cover requests sent during the call itself, since no frame runs between
        // the call and the checks.
        int rewardedLoads;  // started by the call
        int interLoads;
        bool networkError;  // the popup and the miss event
    };
    // The rewarded ad wins whenever it is ready. In the third row the rewarded interstitial steps
    // in, yet the missing rewarded ad is still reloaded (1, 0). In the last row both are missing,
    // so both reload and the player is told.
    const Case cases[] = {
        {true, true, true, AdFormat::Rewarded, 0, 0, false},
        {true, false, true, AdFormat::Rewarded, 0, 0, false},
        {false, true, true, AdFormat::RewardedInterstitial, 1, 0, false},
        {false, false, false, std::nullopt, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("rewarded ") + (c.rewardedReady ? "ready" : "missing") + ", interstitial " +
                     (c.interReady ? "ready" : "missing"));
        AdsGame g;
        AdsManager* m = g.ManagerWith(c.rewardedReady, c.interReady);
        // The popup registry has to exist in every case, because the panel's state is read below
        // even when no error is expected.
        g.Popups();
        // Start-up has already requested both formats, so the counts are taken here and subtracted
        // later.
        int rewarded = g.Requests(AdFormat::Rewarded), inter = g.Requests(AdFormat::RewardedInterstitial);
        EXPECT_EQ(m->ShowRewardedAd("continue", 0), c.result);
        EXPECT_EQ(g.OnScreen(), c.shown);
        // The flag has to follow the result: a call that shows nothing must not leave the manager
        // believing that an ad is up.
        EXPECT_EQ(m->showingAd, c.result);
        EXPECT_EQ(g.Requests(AdFormat::Rewarded) - rewarded, c.rewardedLoads);
        EXPECT_EQ(g.Requests(AdFormat::RewardedInterstitial) - inter, c.interLoads);
        EXPECT_EQ(g.PopupPanel()->isOn(), c.networkError);
        EXPECT_EQ(g.Events("Add_Miss_Rewarded"), c.networkError ? 1 : 0);
        if (c.networkError) {
            EXPECT_EQ(g.PopupText("Heading"), "NETWORK ERROR");
            EXPECT_EQ(g.PopupText("Description"), "Ad not avaible, try again later.");
        }
        // The requested reward is remembered even when no ad could be shown.
        EXPECT_EQ(AdsManager::rewardType(), "continue");
    }
}

// With requestAd false the call is a pure question: it starts no load and records no miss, even
// with both ads missing. With requestAd true it mends what is missing, by the same rule as a show.
TEST(AdFormatsThreads, isRewardedAdAnswersReadinessAndReloadsOnlyWhenAsked) {
    struct Case {
        bool rewardedReady;
        bool interReady;
        bool requestAd;
        bool result;
        int rewardedLoads;
        int interLoads;
        int missEvents;
    };
    // Compare rows three and four: the answer is true in both, because the rewarded interstitial
    // can stand in, but the missing rewarded ad is reloaded only in row three. A miss is recorded
    // only in row five, where nothing is ready and a reload was asked for.
    const Case cases[] = {
        {true, true, true, true, 0, 0, 0},    {true, false, false, true, 0, 0, 0},
        {false, true, true, true, 1, 0, 0},   {false, true, false, true, 0, 0, 0},
        {false, false, true, false, 1, 1, 1}, {false, false, false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("rewarded ") + (c.rewardedReady ? "ready" : "missing") + ", interstitial " +
                     (c.interReady ? "ready" : "missing") + ", requestAd " +
                     (c.requestAd ? "true" : "false"));
        AdsGame g;
        AdsManager* m = g.ManagerWith(c.rewardedReady, c.interReady);
        int rewarded = g.Requests(AdFormat::Rewarded), inter = g.Requests(AdFormat::RewardedInterstitial);
        EXPECT_EQ(m->IsRewardedAd(c.requestAd), c.result);
        EXPECT_EQ(g.Requests(AdFormat::Rewarded) - rewarded, c.rewardedLoads);
        EXPECT_EQ(g.Requests(AdFormat::RewardedInterstitial) - inter, c.interLoads);
        EXPECT_EQ(g.Events("Add_Miss_IsRewarded_Method"), c.missEvents);
        // Asking about readiness must not open an ad.
        EXPECT_FALSE(g.OnScreen().has_value());
    }
}

TEST(AdFormatsThreads, theRequestedRewardCanBeReadFromTheNetworksThread) {
    AdsGame g;
    AdsManager* m = g.ManagerWith(false, false);
    g.Popups();
    // Neither rewarded format is loaded, so this shows nothing, but it still stores "continue" and
    // 7 for the callback to read.
    m->ShowRewardedAd("continue", 7);
    std::optional<std::pair<std::string, int>> seen;
    std::thread::id where;
    // A load made directly on the network gives the test a callback of its own, running where the
    // network's callbacks run and not passed on to the main thread first.
    m->network().LoadInterstitial("unit/probe", ads::AdRequest{},
                                  [&](const std::shared_ptr<ads::InterstitialAd>& ad, const auto&) {
                                      where = std::this_thread::get_id();
                                      seen.emplace(AdsManager::rewardType(), AdsManager::rewardAmount());
                                      // No manager holds this probe ad, so the callback disposes
                                      // of it; a failed load would bring none.
                                      if (ad) ad->Destroy();
                                  });
    // Just past the 1 s load time, so the callback has run before its results are read.
    g.Run(1.1);
    ASSERT_TRUE(seen.has_value());
    // Without this check the test could pass with the callback on the main thread and prove
    // nothing about reading across threads.
    EXPECT_NE(where, g.mainThread);
    EXPECT_EQ(*seen, std::make_pair(std::string("continue"), 7));
}

// Holding an ad is not the same as being able to show it. The rewarded interstitial is left
// unfilled so that it cannot stand in and hide the difference.
TEST(AdFormatsThreads, aHeldAdThatCannotBeShownCountsAsMissing) {
    AdsGame g;
    AdsManager* m = g.ManagerWith(true, false);
    ASSERT_TRUE(m->ShowRewardedAd("continue", 0));
    ASSERT_NE(m->rewardedAd, nullptr) << "still held while it is on screen";
    // Asked with false so that no reload is started between the two checks.
    EXPECT_FALSE(m->IsRewardedAd(false));
    EXPECT_FALSE(m->ShowRewardedAd("continue", 0)) << "never shown twice";
}

TEST(AdFormatsThreads, interstitialMissSendsTheEventAndReloadsSoTheNextCallShowsIt) {
    AdsGame g;
    // The third argument makes the first interstitial load fail, while the two rewarded formats
    // fill.
    AdsManager* m = g.ManagerWith(true, true, false);
    ASSERT_EQ(g.Requests(AdFormat::Interstitial), 1);
    EXPECT_TRUE(g.Logged("Interstitial ad failed to load with error: No fill."));
    m->ShowAds(false);
    EXPECT_FALSE(g.OnScreen().has_value());
    EXPECT_EQ(g.Events("Add_Miss_Interstitial"), 1);
    // The first request was the failed one from start-up; the second comes from the miss. It can
    // fill, because ManagerWith has switched the fills back on.
    EXPECT_EQ(g.Requests(AdFormat::Interstitial), 2);
    EXPECT_FALSE(m->showingAd);
    g.Run(1.1);
    EXPECT_TRUE(g.Logged("Interstitial ad loaded."));
    m->ShowAds(false);
    EXPECT_EQ(g.OnScreen(), AdFormat::Interstitial);
    EXPECT_TRUE(m->showingAd);
    // Still one: the successful show adds no miss.
    EXPECT_EQ(g.Events("Add_Miss_Interstitial"), 1);
    // Runs past the 2 s the ad stays up, so the close has arrived and started the third request.
    g.Run(2.1);
    EXPECT_FALSE(g.OnScreen().has_value());
    EXPECT_TRUE(g.Logged("Interstitial ad full screen content closed."));
    EXPECT_EQ(g.Requests(AdFormat::Interstitial), 3) << "the close reloads through the main thread";
}

TEST(AdFormatsThreads, failedInterstitialShowReloadsAndSaysWhy) {
    AdsGame g;
    AdsManager* m = g.ManagerWith(true, true);
    // The ad is loaded and ready; it is the opening that fails, which takes another path than a
    // miss.
    g.sim->SetOutcome(AdFormat::Interstitial, ads::ShowOutcome::FailedToOpen);
    m->ShowAds(false);
    // The failure is reported through a callback, so a few frames have to pass before its log line
    // and the reload can be checked.
    g.Run(0.1);
    EXPECT_TRUE(
        g.Logged("Interstitial ad failed to open full screen content with error : Code 0 (ads): "
                 "The ad could not be shown."));
    // One request from start-up and one after the failure.
    EXPECT_EQ(g.Requests(AdFormat::Interstitial), 2);
}

TEST(AdFormatsThreads, switchedOffFormatsNeverLoadAndSayItAtEveryAttempt) {
    struct Case {
        const char* name;
        // Runs before the manager is switched on, so the format is already off when the start-up
        // loads are attempted.
        std::function<void(AdsManager&)> off;
        std::function<void(AdsManager&)> attempt;
        AdFormat format;
        const char* line;
        // Start-up tries the format once by itself and logs the refusal, so the two attempts below
        // bring the count to 1 + 2 = 3.
        int attemptsAtStart;
    };
    const Case cases[] = {
        {"rewarded interstitial", [](AdsManager& m) { m.useRewardedInter = false; },
         [](AdsManager& m) { m.RequestAndLoadRewardedInterstitialAd(); }, AdFormat::RewardedInterstitial,
         "Rewarded Interstitials are disabled, ask from lead if need to enable them or not", 1},
        {"app-open", [](AdsManager& m) { m.UseAppOpenAd = false; },
         [](AdsManager& m) { m.LoadOpenAppAd(false); }, AdFormat::AppOpen,
         "Open App Ad are disabled, ask from lead if need to enable them or not", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsGame g;
        AdsManager* m = g.Manager(1, c.off);
        g.Run(2.5);
        EXPECT_EQ(g.LogCount(c.line), c.attemptsAtStart);
        c.attempt(*m);
        c.attempt(*m);
        EXPECT_EQ(g.LogCount(c.line), c.attemptsAtStart + 2);
        // The refusal comes before the network is reached, at start-up as well as in the later
        // attempts.
        EXPECT_EQ(g.Requests(c.format), 0);
    }
}

TEST(AdFormatsThreads, emptyUnitIdsTakeTheTestUnitAndBlankOnesOnlyWhereTrimmed) {
    struct Case {
        AdFormat format;
        std::function<void(AdsManager&)> set;
        const char* sent;
    };
    // For the interstitial, rewarded and banner formats only an empty id is replaced, and two
    // spaces go out unchanged. The rewarded interstitial and app-open ids count as empty when they
    // hold nothing but white space, so " \t" becomes "test/app-open".
    const Case cases[] = {
        {AdFormat::Interstitial, [](AdsManager& m) { m.InterstitialID = ""; }, "test/interstitial"},
        {AdFormat::Interstitial, [](AdsManager& m) { m.InterstitialID = "  "; }, "  "},
        {AdFormat::Rewarded, [](AdsManager& m) { m.RewardedVideoID = ""; }, "test/rewarded"},
        {AdFormat::Rewarded, [](AdsManager& m) { m.RewardedVideoID = "  "; }, "  "},
        {AdFormat::Banner, [](AdsManager& m) { m.BannerID = ""; }, "test/banner"},
        {AdFormat::Banner, [](AdsManager& m) { m.BannerID = "  "; }, "  "},
        {AdFormat::RewardedInterstitial, [](AdsManager& m) { m.RewardedInterID = "  "; },
         "test/rewarded-interstitial"},
        {AdFormat::RewardedInterstitial, [](AdsManager& m) { m.RewardedInterID = "unit/ri"; }, "unit/ri"},
        {AdFormat::AppOpen,
         [](AdsManager& m) {
             // The fixture leaves app-open ads off; without this no request of that format would
             // go out to be checked.
             m.UseAppOpenAd = true;
             m.AppOpenAdID = " \t";
         },
         "test/app-open"},
        {AdFormat::AppOpen,
         [](AdsManager& m) {
             m.UseAppOpenAd = true;
             m.AppOpenAdID = "unit/ao";
         },
         "unit/ao"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ads::ToString(c.format)) + " sends '" + c.sent + "'");
        AdsGame g;
        g.Manager(1, c.set);
        g.Run(2.5);
        // Stays empty if the format was never requested, which then fails the comparison below
        // instead of passing unnoticed.
        std::optional<std::string> sent;
        for (const auto& r : g.sim->Requests())
            if (r.format == c.format && !sent) sent = r.unitId;
        EXPECT_EQ(sent, c.sent);
    }
}

TEST(AdFormatsThreads, aRewardedInterstitialIsReloadedOnlyWhenItCanNoLongerBeShown) {
    AdsGame g;
    AdsManager* m = g.ManagerWith(false, true);
    int before = g.Requests(AdFormat::RewardedInterstitial);
    // The held ad can still be shown, so the call logs that and returns without a request.
    m->RequestAndLoadRewardedInterstitialAd();
    EXPECT_TRUE(g.Logged("Already have ad returning"));
    EXPECT_EQ(g.Requests(AdFormat::RewardedInterstitial), before);
    m->ShowRewardedInterstitialAd();
    EXPECT_EQ(g.OnScreen(), AdFormat::RewardedInterstitial);
    // The same ad is now on screen and cannot be shown again, so this time the call replaces it:
    // before + 1.
    m->RequestAndLoadRewardedInterstitialAd();
    EXPECT_EQ(g.Requests(AdFormat::RewardedInterstitial), before + 1);
}

TEST(AdFormatsThreads, bannerIsRequestedOnASceneChangeOnlyWhenNoneShowsAndNotIntoTheFirstScene) {
    struct Case {
        const char* name;
        bool bannerFills;      // at start-up
        bool forceNotShowing;  // the flag cleared by hand (a closed banner)
        const char* scene;
        bool requested;
    };
    // The flag decides, not the reason for it: a closed banner and one that failed to load both
    // lead to a request. The last row has no banner either, but going into "splash" suppresses the
    // request.
    const Case cases[] = {
        {"banner showing", true, false, "main-menu", false},
        {"banner closed", true, true, "main-menu", true},
        {"banner failed to load", false, false, "main-menu", true},
        {"into the first scene", false, false, "splash", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsGame g;
        g.sim->SetFill(AdFormat::Banner, c.bannerFills);
        AdsManager* m = g.Manager(1);
        g.Run(2.5);
        // Switched back on after start-up, so the earlier failure does not carry over to the
        // request made on the scene change.
        g.sim->SetFill(AdFormat::Banner, true);
        EXPECT_EQ(m->IsBannerAdShowing, c.bannerFills);
        if (c.forceNotShowing) m->IsBannerAdShowing = false;
        int before = g.Requests(AdFormat::Banner);
        // The scene loads within the call, so the request can be counted at once without running
        // frames.
        ASSERT_TRUE(g.e.scenes().LoadSceneNow(c.scene));
        EXPECT_EQ(g.Requests(AdFormat::Banner) - before, c.requested ? 1 : 0);
        EXPECT_EQ(g.Logged("Loading_Banner_On_Scene_Load"), c.requested);
    }
}

TEST(AdFormatsThreads, bannerLoadsWithTheAdaptiveSizeAndHidingKeepsItsFlag) {
    AdsGame g;
    AdsManager* m = g.Manager(1);
    g.Run(2.5);
    ASSERT_NE(m->bannerView, nullptr);
    EXPECT_EQ(m->bannerAdSize, (ads::AdSize{800, 50, true}));
    EXPECT_EQ(m->bannerView->GetPosition(), ads::AdPosition::Bottom);
    EXPECT_EQ(g.sim->BannersOnScreen(), 1);
    // Hiding takes the banner off the screen but leaves IsBannerAdShowing true. Scene changes go
    // by that flag, so a banner hidden on purpose stays hidden.
    m->HideBanner();
    EXPECT_EQ(g.sim->BannersOnScreen(), 0);
    EXPECT_TRUE(m->IsBannerAdShowing);
    int before = g.Requests(AdFormat::Banner);
    ASSERT_TRUE(g.e.scenes().LoadSceneNow("main-menu"));
    EXPECT_EQ(g.Requests(AdFormat::Banner), before) << "a hidden banner does not come back";
}

TEST(AdFormatsThreads, appOpenAdShowsWhenTheFirstLoadCompletesAndTheNextOneOnlyWaits) {
    AdsGame g;
    AdsManager* m = g.Manager(1, [](AdsManager& m) { m.UseAppOpenAd = true; });
    // The load completes at 1 s and the ad opens by itself, with no show call from the test.
    g.Run(1.1);
    EXPECT_EQ(g.OnScreen(), AdFormat::AppOpen);
    EXPECT_TRUE(m->isAppOpenAdShowing);
    EXPECT_TRUE(m->showingAd);
    // Now at 3.1 s: the ad opened at about 1 s and closed 2 s later, and the close has sent the
    // second request.
    g.Run(2);
    EXPECT_TRUE(g.Logged("App open ad full screen content closed."));
    EXPECT_FALSE(m->isAppOpenAdShowing);
    EXPECT_EQ(g.Requests(AdFormat::AppOpen), 2);
    // Long enough for the second load to finish, so the empty screen below means the ad was held
    // back and not that it was still loading.
    g.Run(1.5);
    ASSERT_NE(m->appOpenad, nullptr);
    EXPECT_TRUE(m->appOpenad->CanShowAd());
    EXPECT_FALSE(g.OnScreen().has_value()) << "loaded again but not shown";
}

TEST(AdFormatsThreads, nothingUnderAFullScreenAdTakesAPress) {
    AdsGame g;
    g.Manager(1, [](AdsManager& m) { m.UseAppOpenAd = true; });
    engine::Object* newGame = g.e.FindByPath("/Canvas/MainPanel/NewGameBTN");
    ASSERT_NE(newGame, nullptr);
    // Checked before the ad appears, so that the later false can be put down to the ad and not to
    // the button being blocked anyway.
    EXPECT_TRUE(engine::ReachesPointer(*newGame));
    g.Run(1.1);
    ASSERT_EQ(g.OnScreen(), AdFormat::AppOpen);
    EXPECT_FALSE(engine::ReachesPointer(*newGame)) << "the app-open ad covers the menu";
    g.Run(2);
    ASSERT_FALSE(g.OnScreen().has_value());
    EXPECT_TRUE(engine::ReachesPointer(*newGame));
}

TEST(AdFormatsThreads, appOpenShowWithNothingHeldReloadsAndSendsTheMiss) {
    AdsGame g;
    // With no fill the manager has nothing to hold after start-up.
    g.sim->SetFill(AdFormat::AppOpen, false);
    AdsManager* m = g.Manager(1, [](AdsManager& m) { m.UseAppOpenAd = true; });
    g.Run(2.5);
    EXPECT_EQ(g.Events("Add_Miss_OpenApp"), 0) << "a failed first load ends silently";
    m->ShowOpenApp(0, true);
    EXPECT_EQ(g.Requests(AdFormat::AppOpen), 1) << "the show waits a frame";
    // One frame is enough for the delayed show to find nothing held, record the miss and send the
    // second request.
    g.e.Step();
    EXPECT_EQ(g.Requests(AdFormat::AppOpen), 2);
    EXPECT_EQ(g.Events("Add_Miss_OpenApp"), 1);
}

}  // namespace
