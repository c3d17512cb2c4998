/*
 * Runs the real main menu inside a headless engine and judges it by what a player would see: label
 * text, visible panels, opened links and the scene reached. The usual path is to seed the
 * preference store, load the menu scene, press buttons by their path in the scene tree and then
 * read the engine's state back. Seeds go in before the scene loads, because the label and buttons
 * are checked straight after loading, with no frame run in between. Expectations about wiped or
 * surviving keys read the same store the menu uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Widgets.h"
#include "shell/Menu.h"
#include "tests/state/ServiceStubs.h"

namespace {

using Seed = std::vector<std::pair<std::string, int>>;

// The real main menu over a store holding `seed`.
struct MenuScene {
    engine::Engine e{engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR}};
    // Stays null when the scene fails to load or holds no menu, so a case that uses it asserts on
    // it first.
    castaway::Menu* menu = nullptr;

    explicit MenuScene(const Seed& seed = {}) {
        // Must come before LoadSceneNow: the label is read right after the load, so later writes
        // would not show in it.
        for (auto& [key, value] : seed) e.prefs().SetInt(key, value);
        castaway::RegisterGameTypes(e.registry);  // the scenes hold the whole game's components
        e.scenes().LoadBuildList();
        e.log.StartCapture();
        if (e.scenes().LoadSceneNow("main-menu")) menu = e.FindOfType<castaway::Menu>();
    }
    engine::Object* At(const char* path) { return e.FindByPath(path); }
    // A path that finds nothing counts as inactive, so false does not tell a missing object from
    // one that is switched off, itself or through a parent.
    bool Active(const char* path) {
        engine::Object* o = At(path);
        return o && o->isOnInTree();
    }
    std::string Label() { return At("/Canvas/MainPanel/ProgressLabel")->Get<engine::Text>()->text; }
    // The path has to name an existing object that carries a Button, since the result is used
    // without a null check.
    void Click(const char* path) { At(path)->Get<engine::Button>()->Click(); }
    // One second of engine time lets a requested load finish. If no load was requested, the name
    // returned is still that of the menu scene.
    std::string SceneAfterLoading() {
        e.RunSeconds(1);
        return e.scenes().activeScene().name;
    }
};

TEST(MainMenu, showsTheProgressLabelAndHidesContinueWhenThereIsNothingToContinue) {
    struct Case {
        const char* name;
        Seed seed;
        const char* label;
        bool continueShown;
    };
    // The finished flag picks which step key counts. After the raft, CurrentLevel 7 is ignored and
    // the absent CurrentLevelIsland_2 gives 0%, which also hides Continue. Step 9 of the second
    // island has no progress entry, so it ends the same way.
    const std::vector<Case> cases = {
        {"fresh install", {}, "0%", false},
        {"step 4 of the first island", {{"CurrentLevel", 4}}, "25%", true},
        {"after the raft, before the second island's flight",
         {{"Island_1_Completed", 1}, {"CurrentLevel", 7}},
         "0%",
         false},
        {"step 3 of the second island",
         {{"Island_1_Completed", 1}, {"CurrentLevelIsland_2", 3}},
         "75%",
         true},
        {"step 9 of the second island",
         {{"Island_1_Completed", 1}, {"CurrentLevelIsland_2", 9}},
         "0%",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScene s(c.seed);
        ASSERT_NE(s.menu, nullptr);
        EXPECT_EQ(s.Label(), c.label);
        EXPECT_EQ(s.Active("/Canvas/MainPanel/ContinueBTN"), c.continueShown);
        EXPECT_TRUE(s.Active("/Canvas/MainPanel/NewGameBTN"));
    }
}

// The progress is worked out from the store at each call, so one loaded menu serves all the rows.
// The result is the bare number, without the percent sign the label shows.
TEST(MainMenu, progressFollowsTheStepOfTheIslandInPlay) {
    struct Case {
        int island1Completed;
        int step;
        const char* progress;
    };
    // Steps 1 to 7 of the first island and 1 to 8 of the second have entries; the steps tried
    // outside those ranges give "0".
    const Case cases[] = {
        {0, -1, "0"}, {0, 0, "0"},  {0, 1, "5"},  {0, 2, "13"}, {0, 3, "20"}, {0, 4, "25"},
        {0, 5, "36"}, {0, 6, "42"}, {0, 7, "50"}, {0, 8, "0"},  {1, 0, "0"},  {1, 1, "58"},
        {1, 2, "67"}, {1, 3, "75"}, {1, 4, "80"}, {1, 5, "87"}, {1, 6, "92"}, {1, 7, "95"},
        {1, 8, "98"}, {1, 9, "0"},  {1, 10, "0"}, {2, 4, "80"},  // any non-zero value counts as the first
                                                                 // island done
    };
    MenuScene s;
    ASSERT_NE(s.menu, nullptr);
    auto& prefs = s.e.prefs();
    for (const auto& c : cases) {
        SCOPED_TRACE("Island_1_Completed " + std::to_string(c.island1Completed) + ", step " +
                     std::to_string(c.step));
        prefs.DeleteAll();
        prefs.SetInt("Island_1_Completed", c.island1Completed);
        // The other island's key holds a step with an entry, so reading the wrong key shows.
        prefs.SetInt(c.island1Completed ? "CurrentLevelIsland_2" : "CurrentLevel", c.step);
        // For the row {1, 3}, the right key holds 3 and gives "75". Reading CurrentLevel instead
        // would find 2 and give "67".
        prefs.SetInt(c.island1Completed ? "CurrentLevel" : "CurrentLevelIsland_2", 2);
        EXPECT_EQ(s.menu->CalCulateGameProgress(), c.progress);
    }
}

TEST(MainMenu, newGameAsksFirstOnlyWhenAGameIsInProgress) {
    struct Case {
        const char* name;
        Seed seed;
        bool asks;
    };
    // A stored 0 counts as no progress, yet step 0 of the second island still asks because the
    // first island's keys are set. The completed game has non-zero steps too, but isGameCompleted
    // lets it start over without asking.
    const std::vector<Case> cases = {
        {"fresh install", {}, false},
        {"steps stored as 0", {{"CurrentLevel", 0}, {"CurrentLevelIsland_2", 0}}, false},
        {"first island in progress", {{"CurrentLevel", 2}}, true},
        {"after the raft, step 0 of the second island",
         {{"Island_1_Completed", 1}, {"CurrentLevel", 7}, {"CurrentLevelIsland_2", 0}},
         true},
        {"only the second island's step", {{"CurrentLevelIsland_2", 3}}, true},
        {"game completed",
         {{"Island_1_Completed", 1},
          {"CurrentLevel", 7},
          {"CurrentLevelIsland_2", 9},
          {"isGameCompleted", 1}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScene s(c.seed);
        s.e.prefs().SetInt("isRated", 1);
        s.Click("/Canvas/MainPanel/NewGameBTN");
        EXPECT_EQ(s.Active("/Canvas/NewGamePopUp"), c.asks);
        EXPECT_EQ(s.Active("/Canvas/LoadingPanel"), !c.asks);
        if (c.asks) {
            // The default of -99 matches no seeded value, so a lost key fails even where the seed
            // holds 0.
            for (auto& [key, value] : c.seed) EXPECT_EQ(s.e.prefs().GetInt(key, -99), value) << key;
            // Running on for a second also shows that no load was started behind the popup.
            EXPECT_EQ(s.SceneAfterLoading(), "main-menu");
        } else {
            // The seeds hold neither a consent answer nor an age, which the wipe would keep as
            // well, so exactly one entry can be left.
            EXPECT_EQ(s.e.prefs().Entries().size(), 1u) << "only isRated survives the wipe";
            EXPECT_EQ(s.SceneAfterLoading(), "island-1");
        }
    }
}

TEST(MainMenu, confirmingTheNewGameWipesAndOpensTheFirstIsland) {
    MenuScene s({{"CurrentLevel", 5}, {"ToturialLevel", 9}, {"isConsentYes", 1}});
    s.Click("/Canvas/MainPanel/NewGameBTN");
    // Declining comes first, to show that it closes the popup and leaves the save intact; the same
    // button must then be able to ask again.
    s.Click("/Canvas/NewGamePopUp/NoBTN");
    EXPECT_FALSE(s.Active("/Canvas/NewGamePopUp"));
    EXPECT_EQ(s.e.prefs().GetInt("CurrentLevel"), 5);

    s.Click("/Canvas/MainPanel/NewGameBTN");
    s.Click("/Canvas/NewGamePopUp/YesBTN");
    // HasKey tells a removed key from one stored as 0.
    EXPECT_FALSE(s.e.prefs().HasKey("CurrentLevel"));
    EXPECT_FALSE(s.e.prefs().HasKey("ToturialLevel"));
    EXPECT_EQ(s.e.prefs().GetInt("isConsentYes", -1), 1);
    EXPECT_EQ(s.SceneAfterLoading(), "island-1");
}

TEST(MainMenu, continueOpensTheIslandOfTheSavedGame) {
    struct Case {
        Seed seed;
        const char* scene;
    };
    // In the second row CurrentLevel is still 7 from the first island, so the finished flag has to
    // decide the scene, not the presence of a step.
    const std::vector<Case> cases = {
        {{{"CurrentLevel", 4}}, "island-1"},
        {{{"Island_1_Completed", 1}, {"CurrentLevel", 7}, {"CurrentLevelIsland_2", 3}}, "island-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        MenuScene s(c.seed);
        s.Click("/Canvas/MainPanel/ContinueBTN");
        EXPECT_TRUE(s.Active("/Canvas/LoadingPanel"));
        EXPECT_EQ(s.SceneAfterLoading(), c.scene);
        // Checked after the island has loaded, so neither the menu nor the scene's start may alter
        // the saved keys.
        for (auto& [key, value] : c.seed) EXPECT_EQ(s.e.prefs().GetInt(key, -99), value) << key;
    }
}

TEST(MainMenu, linkButtonMarksTheAdManagerBeforeOpeningTheAddress) {
    MenuScene s;
    std::vector<std::string> seenWhenMarked;
    int marks = 0;
    stubs::Ads::Place(s.e).markShowingAd = [&] {
        ++marks;
        // Copies the list at the moment of marking. An empty copy together with one address at the
        // end proves the order, which the final state alone could not.
        seenWhenMarked = s.e.app.openedUrls;
    };
    s.Click("/Canvas/MainPanel/StorePageBTN");
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(seenWhenMarked.empty());
    ASSERT_EQ(s.e.app.openedUrls.size(), 1u);
    EXPECT_NE(s.e.app.openedUrls[0].find("details?id="), std::string::npos);
}

TEST(MainMenu, linkOpensWithoutAnAdManagerAndQuitQuits) {
    // No ad service is placed here, so the link has to open without one to mark.
    MenuScene s;
    s.Click("/Canvas/MainPanel/PrivacyPolicyBTN");
    EXPECT_EQ(s.e.app.openedUrls.size(), 1u);
    EXPECT_FALSE(s.e.app.quitRequested());
    s.Click("/Canvas/MainPanel/QuitBTN");
    EXPECT_TRUE(s.e.app.quitRequested());
}

}  // namespace
