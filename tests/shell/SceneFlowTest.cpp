/*
 * Checks how the game moves between scenes and what each scene brings in: the splash timer, the
 * loader that copies island templates, and the panel that reaches ads and rating and switches back
 * to the menu. Cases either load a real scene or build a small object by hand, then advance engine
 * time and read the active scene, the root objects or the captured log. Components built by hand
 * are configured while their object is off, and switching it on sets them going.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/ui/Widgets.h"
#include "shell/SampleScript.h"
#include "shell/SceneLoader.h"
#include "shell/spalsh.h"
#include "tests/state/ServiceStubs.h"

namespace {

struct Game {
    engine::Engine e{engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR}};
    Game() {
        castaway::RegisterGameTypes(e.registry);  // the scenes hold the whole game's components
        e.scenes().LoadBuildList();
        e.log.StartCapture();
    }
    const std::string& Scene() { return e.scenes().activeScene().name; }
    // Counts roots by exact name, each match adding 1, so a template copied twice shows as 2 where
    // a plain lookup would still succeed.
    int CountRoots(const std::string& name) {
        int n = 0;
        for (engine::Object* r : e.Roots()) n += r->name == name;
        return n;
    }
};

TEST(Splash, handsOverToItsSceneOnceTheWaitIsOver) {
    struct Case {
        int waitTime;
        int sceneIndex;
        const char* next;
    };
    // The index is a position in the build list, where 1 is the main menu and 3 the second island.
    const Case cases[] = {{2, 1, "main-menu"}, {1, 3, "island-2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        Game g;
        // The first scene now starts with the ad manager; the timer is tried on its own.
        ASSERT_TRUE(g.e.scenes().LoadSceneNow("island-1"));
        engine::Object* holder = g.e.CreateObject("Splash");
        // Kept off until both fields are set, so that the timer does not start with its default
        // values.
        holder->SwitchOn(false);
        auto* timer = holder->Add<castaway::spalsh>();
        timer->waitTime = c.waitTime;
        timer->sceneIndex = c.sceneIndex;
        holder->SwitchOn(true);
        // For a wait of 2 this stops at 1.95 seconds. The further half second reaches 2.45, past
        // the wait and with room for the load.
        g.e.RunSeconds(c.waitTime - 0.05);
        EXPECT_EQ(g.Scene(), "island-1");
        // Rules out a load that was requested too early but has not taken effect yet.
        EXPECT_FALSE(g.e.scenes().HasPendingLoad());
        g.e.RunSeconds(0.5);
        EXPECT_EQ(g.Scene(), c.next);
    }
}

TEST(SceneLoader, bringsInOneActiveCopyOfEachIslandTemplate) {
    struct Case {
        const char* island;
        const char* environment;
        const char* bundle;
        const char* bundlePrefab;
    };
    const Case cases[] = {
        {"island-1", "Island1Environment(Clone)", "Island1AssetBundle(Clone)", "island-1-asset-bundle"},
        {"island-2", "Island2Environment(Clone)", "Island2AssetBundle(Clone)", "island-2-asset-bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.island);
        Game g;
        // No frame is run after this, so the copies have to be made during the load itself.
        ASSERT_TRUE(g.e.scenes().LoadSceneNow(c.island));
        EXPECT_EQ(g.CountRoots(c.environment), 1);
        EXPECT_EQ(g.CountRoots(c.bundle), 1);
        EXPECT_NE(g.e.Find(c.environment), nullptr);
        EXPECT_NE(g.e.Find(c.bundle), nullptr) << "the copy must be switched on";
        // The bundle's template is stored switched off, so only the loader's activation shows it.
        EXPECT_FALSE(g.e.prefabs().Get(c.bundlePrefab)->isOn());
    }
}

TEST(SceneLoader, missingTemplateIsLoggedAndTheOtherStillComes) {
    Game g;
    ASSERT_TRUE(g.e.scenes().LoadSceneNow("main-menu"));
    auto* tmplHolder = g.e.CreateObject("TemplateSource");
    // The source is off, so finding its copy later proves that the loader switched the copy on.
    tmplHolder->SwitchOn(false);
    engine::Object* holder = g.e.CreateObject("Loader");
    holder->SwitchOn(false);
    auto* loader = holder->Add<castaway::SceneLoader>();
    // The bundle field is left unset on purpose; the loader has to report it and still copy this
    // one.
    loader->Environment.root = tmplHolder;
    holder->SwitchOn(true);
    EXPECT_EQ(g.CountRoots("TemplateSource(Clone)"), 1);
    EXPECT_NE(g.e.Find("TemplateSource(Clone)"), nullptr);
    EXPECT_TRUE(g.e.log.Contains("no assetBundle template is set"));
}

TEST(SampleScript, logsTheTimeAtStartAndAtTheSwitchAndSwitchesAtOnce) {
    Game g;
    ASSERT_TRUE(g.e.scenes().LoadSceneNow("island-1"));
    g.e.Step();
    // Goes through the same float conversion and formatting as the expected log text, because the
    // comparison is made on characters.
    std::string started = engine::FormatNumber(static_cast<float>(g.e.time.unscaledTime));
    EXPECT_TRUE(g.e.log.Contains("Next Scene Awake : " + started));

    std::vector<bool> ads;
    stubs::Ads::Place(g.e).showAds = [&](bool arg) { ads.push_back(arg); };
    // Moves the clock on, so the time logged at the switch differs from the one logged at the
    // start.
    g.e.RunFrames(5);
    // Read before the click with no frame in between, so it equals the time the click handler
    // sees.
    std::string now = engine::FormatNumber(static_cast<float>(g.e.time.unscaledTime));
    g.e.FindByPath("/Canvas/HUD/HomeBTN")->Get<engine::Button>()->Click();
    EXPECT_TRUE(g.e.log.Contains("Time switching Scene : " + now));
    // Comparing the whole list proves that there was one request, with false as its argument.
    EXPECT_EQ(ads, std::vector<bool>{false});
    g.e.Step();
    EXPECT_EQ(g.Scene(), "main-menu") << "a switch at once takes effect at the end of the frame";
}

TEST(SampleScript, adButtonsReachTheAdManagerOrSayItIsMissing) {
    Game g;
    ASSERT_TRUE(g.e.scenes().LoadSceneNow("island-1"));
    auto* panel = g.e.FindOfType<castaway::SampleScript>();
    ASSERT_NE(panel, nullptr);

    // These calls have to come before the stubs are placed, as each one should log the missing
    // manager once, the rating request included.
    panel->OnInterstitial();
    panel->OnRewarded();
    panel->OnRateUs();
    int missing = 0;
    for (auto& line : g.e.log.Captured())
        missing += line.text.find("no ad manager is present") != std::string::npos;
    EXPECT_EQ(missing, 3);

    // Both stubs write to one list, so the comparison covers the order of the calls as well as
    // their arguments.
    std::vector<std::string> calls;
    auto& ads = stubs::Ads::Place(g.e);
    ads.showAds = [&](bool arg) { calls.push_back(std::string("interstitial ") + (arg ? "true" : "false")); };
    ads.showRewardedAd = [&](const std::string& type, int reward) {
        calls.push_back("rewarded '" + type + "' " + std::to_string(reward));
    };
    stubs::Rating::Place(g.e).check = [&] { calls.push_back("rate"); };
    // The same panel now reaches the services, so its earlier failed calls must not have fixed
    // them as missing.
    panel->OnInterstitial();
    panel->OnRewarded();
    panel->OnRateUs();
    EXPECT_EQ(calls, (std::vector<std::string>{"interstitial false", "rewarded '' 0", "rate"}));
}

TEST(SampleScript, switchGoesAheadWithoutAnAdManager) {
    Game g;
    // No stub is placed, and a single frame after the click has to be enough to reach the menu.
    ASSERT_TRUE(g.e.scenes().LoadSceneNow("island-2"));
    g.e.Step();
    g.e.FindByPath("/Canvas/HUD/HomeBTN")->Get<engine::Button>()->Click();
    g.e.Step();
    EXPECT_EQ(g.Scene(), "main-menu");
}

}  // namespace
