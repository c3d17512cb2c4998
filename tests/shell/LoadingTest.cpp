/*
 * Checks the loading panel against real background loads from the main menu to the first island.
 * LoadingScene sets up the engine and finds the panel; a test calls LoadLevel, which resets the
 * bar and counter at once, and then steps frames while the delay passes and the load runs. Few
 * objects built per frame stretch the load, so that its progress can be seen before the scene
 * changes and the menu's panel goes with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Widgets.h"
#include "shell/Loading.h"
#include "tests/state/ServiceStubs.h"

namespace {

using castaway::Loading;

// The main menu with its loading panel; background loads build `perFrame` objects a frame,
// so that a small island takes several frames and its progress can be watched.
struct LoadingScene {
    engine::Engine e;
    Loading* loading = nullptr;

    explicit LoadingScene(int perFrame = 8)
        : e(engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR, .asyncObjectsPerFrame = perFrame}) {
        castaway::RegisterGameTypes(e.registry);  // the scenes hold the whole game's components
        e.scenes().LoadBuildList();
        // Stays null if the scene cannot be loaded.
        if (e.scenes().LoadSceneNow("main-menu")) loading = e.FindOfType<Loading>(true);
    }
    engine::Image* Bar() { return e.FindByPath("/Canvas/LoadingPanel/LoadingBar")->Get<engine::Image>(); }
    engine::Text* Counter() {
        return e.FindByPath("/Canvas/LoadingPanel/LoadingCounter")->Get<engine::Text>();
    }
    const std::string& Scene() { return e.scenes().activeScene().name; }
};

TEST(LoadingCounter, showsThePercentageCutToFourCharacters) {
    struct Case {
        float progress;
        const char* text;
    };
    // The percentage is cut, not rounded: 0.45678 becomes 45.678, whose first four characters are
    // 45.6. For 1e-8 the number is written as 1E-06 and loses its last digit.
    const Case cases[] = {
        {0.0f, "0 %"},       {0.9f, "90 %"},        {1.0f, "100 %"},
        {0.5f, "50 %"},      {0.123456f, "12.3 %"}, {0.45678f, "45.6 %"},
        {0.0123f, "1.23 %"}, {0.001f, "0.1 %"},     {1e-8f, "1E-0 %"},  // "1E-06" cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(Loading::CounterText(c.progress), c.text);
    }
}

TEST(LoadingPanel, opensAtZeroBeforeAnyProgressArrives) {
    LoadingScene s;
    ASSERT_NE(s.loading, nullptr);
    // Old values are planted first, so the zeros below must have been written by LoadLevel itself;
    // no frame runs in between.
    s.Bar()->SetFillAmount(0.6f);
    s.Counter()->text = "stale";
    s.loading->LoadLevel("island-1", 0);
    EXPECT_TRUE(s.loading->owner()->isOnInTree());
    EXPECT_FLOAT_EQ(s.Bar()->fillAmount(), 0);
    EXPECT_EQ(s.Counter()->text, "0 %");
}

TEST(LoadingPanel, startsTheLoadOnlyAfterTheDelay) {
    struct Case {
        float delay;
        double quietFor;  // seconds during which no load may have started
    };
    // With no delay nothing runs before the first check, so it shows that the call itself does not
    // start the load. With half a second, the checks fall at 0.45 and 0.55.
    const Case cases[] = {{0, 0}, {0.5f, 0.45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // One object per frame keeps the load pending long enough to be seen.
        LoadingScene s(1);
        s.loading->LoadLevel("island-1", c.delay);
        s.e.RunSeconds(c.quietFor);
        EXPECT_FALSE(s.e.scenes().HasPendingLoad());
        s.e.RunSeconds(c.delay == 0 ? 1.0 / 60 : 0.1);
        EXPECT_TRUE(s.e.scenes().HasPendingLoad());
        EXPECT_EQ(s.Scene(), "main-menu");
    }
}

TEST(LoadingPanel, barAndCounterFollowTheLoadEveryFrame) {
    LoadingScene s(1);
    s.loading->LoadLevel("island-1", 0);
    std::vector<float> seen;
    // The cap ends a load that hangs; the scene check after the loop then fails.
    for (int frame = 0; frame < 2000 && s.Scene() == "main-menu"; ++frame) {
        s.e.Step();
        // Once the scene has changed, the panel's paths may lead nowhere, so the loop ends before
        // looking them up.
        if (s.Scene() != "main-menu") break;
        float fill = s.Bar()->fillAmount();
        EXPECT_EQ(s.Counter()->text, Loading::CounterText(fill));
        // Frames without progress are left out, so the strict comparison at the end fails only if
        // the bar moves back.
        if (seen.empty() || seen.back() != fill) seen.push_back(fill);
    }
    EXPECT_EQ(s.Scene(), "island-1");
    ASSERT_GE(seen.size(), 3u) << "the bar should move through several values";
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

TEST(LoadingPanel, removesItselfWhenTheLoadIsDone) {
    // A panel kept across scene loads, so that only its own clean-up can remove it; it has
    // neither bar nor counter, which it must tolerate.
    engine::Engine e({.contentDir = CASTAWAY_CONTENT_DIR});
    castaway::RegisterGameTypes(e.registry);  // the scenes hold the whole game's components
    e.scenes().LoadBuildList();
    ASSERT_TRUE(e.scenes().LoadSceneNow("main-menu"));
    engine::Object* panel = e.CreateObject("KeptLoadingPanel");
    auto* loading = panel->Add<Loading>();
    e.KeepAcrossScenes(panel);
    // Turns false once the object is destroyed, which a plain pointer could not tell.
    engine::Ref<engine::Object> ref(panel);

    loading->LoadLevel("island-1", 0);
    for (int frame = 0; frame < 200 && e.scenes().activeScene().name != "island-1"; ++frame) e.Step();
    ASSERT_EQ(e.scenes().activeScene().name, "island-1");
    EXPECT_TRUE(ref) << "the load finished at the end of this frame; the panel sees it on the next";
    e.Step();
    EXPECT_FALSE(ref);
}

TEST(LoadingPanel, asksForTheInterstitialAfterStartingByNameAndBeforeStartingByIndex) {
    struct Case {
        bool byIndex;
        bool loadStartedWhenAdAsked;
    };
    // By name, the load is already pending when the ad is asked for; by index, the ad comes first.
    const Case cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byIndex ? "by build index" : "by name");
        LoadingScene s;
        std::vector<bool> asks;  // was a load pending when the ad was asked for
        std::vector<bool> args;
        stubs::Ads::Place(s.e).showAds = [&](bool arg) {
            asks.push_back(s.e.scenes().HasPendingLoad());
            args.push_back(arg);
        };
        if (c.byIndex)
            s.loading->LoadLevel(2, 0);
        else
            s.loading->LoadLevel("island-1", 0);
        // Even without a delay the ad is not asked for inside the call, but on a later frame.
        EXPECT_TRUE(asks.empty());
        s.e.RunSeconds(1);
        // Comparing the whole list also proves that the ad was asked for just once.
        EXPECT_EQ(asks, std::vector<bool>{c.loadStartedWhenAdAsked});
        EXPECT_EQ(args, std::vector<bool>{false});
        EXPECT_EQ(s.Scene(), "island-1");
    }
}

}  // namespace
