/*
 * Clicks through the loaded main menu and checks which addresses the engine's app records in
 * openedUrls: the rating prompt, the link popups and the more-games panel. Menu loads the scene
 * without an ad manager, while AdsGame provides one where a popup needs it for its address. The
 * rating tests lean on state outside the scene, a shared RateUS_Popup instance that outlives scene
 * loads and a preference that outlives a new game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/system/InstalledApps.h"
#include "services/MainMenuButton.h"
#include "services/MoreGamesHandler.h"
#include "services/OutsideLinks.h"
#include "services/RateUS_Popup.h"
#include "shell/state/Constants.h"
#include "tests/services/AdsFixture.h"

namespace {

using castaway::RateUS_Popup;

constexpr const char* kStorePage = "https://play.example.com/store/apps/details?id=com.castaway.survival";

// The real main menu, without an ad manager.
struct Menu {
    engine::Engine e{engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR}};
    Menu() {
        // Types come first, then the build list, then the scene: loading by name needs the list,
        // and the scene's components need their types.
        castaway::RegisterShellTypes(e.registry);
        castaway::RegisterServiceTypes(e.registry);
        physics::RegisterPhysicsTypes(e.registry);  // the menu flies over the first island
        e.scenes().LoadBuildList();
        e.log.StartCapture();
        e.scenes().LoadSceneNow("main-menu");
    }
    // A path that does not exist reads as not active.
    bool Active(const std::string& path) {
        engine::Object* o = e.FindByPath(path);
        return o && o->isOnInTree();
    }
    // The ASSERT leaves only this helper; a failed click marks the test as failed, but the caller
    // carries on.
    void Click(const std::string& path) {
        ASSERT_TRUE(e.FindByPath(path)->Get<engine::Button>()->Click()) << path;
    }
};

bool PromptShown(engine::Engine& e) { return e.FindByPath("/RateUsCanvas/RateUsPopup")->isOnInTree(); }

TEST(RateUS_Popup, thePromptComesOnTheFourthAndEighthCheckUntilRated) {
    Menu m;
    castaway::RatingPrompt* prompt = castaway::RatingPrompt::Find(m.e);
    ASSERT_TRUE(prompt) << "the prompt is the rating prompt the directors call";
    std::vector<int> shownAt;
    for (int check = 1; check <= 9; ++check) {
        prompt->CheckRateUS();
        if (PromptShown(m.e)) {
            shownAt.push_back(check);
            // Closing it without rating matters: left open, it would be counted again on the fifth
            // check.
            m.Click("/RateUsCanvas/RateUsPopup/NoBTN");
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{4, 8}));

    // Opened by hand, so the rating part does not depend on how many checks have gone by.
    RateUS_Popup::instance()->popUp->SwitchOn(true);
    m.Click("/RateUsCanvas/RateUsPopup/RateBTN");
    EXPECT_FALSE(PromptShown(m.e));
    ASSERT_FALSE(m.e.app.openedUrls.empty());
    EXPECT_EQ(m.e.app.openedUrls.back(), kStorePage);
    EXPECT_EQ(m.e.prefs().GetInt("isRated", 0), 1);

    castaway::Constants::DeletePrefs();  // a new game keeps the rating
    // Twelve checks would bring up the prompt three times, at the fourth, eighth and twelfth, if
    // the rating were forgotten.
    for (int check = 0; check < 12; ++check) EXPECT_FALSE(RateUS_Popup::instance()->CheckRateUS());
    EXPECT_FALSE(PromptShown(m.e));

    m.Click("/Canvas/MainPanel/LinksRow/RateUsBTN");
    EXPECT_TRUE(PromptShown(m.e)) << "the menu's rate button still shows the prompt";
}

TEST(RateUS_Popup, oneOfItSurvivesEverySceneLoad) {
    Menu m;
    RateUS_Popup* first = RateUS_Popup::instance();
    ASSERT_NE(first, nullptr);
    first->CheckRateUS();
    // Loads the same scene again, where a second prompt could appear; the step after it lets a
    // surplus one be removed.
    m.e.scenes().LoadSceneNow("main-menu");
    m.e.Step();
    EXPECT_EQ(RateUS_Popup::instance(), first);
    // The single check was made before the reload, so a replaced or reset prompt would not read 1.
    EXPECT_EQ(first->rateUScount, 1) << "the count of a run is kept";
    EXPECT_EQ(m.e.FindAllOfType<RateUS_Popup>(true).size(), 1u);
}

TEST(OutsideLinks, theSocialPageOpensInItsAppWhenInstalledElseOnTheWeb) {
    struct Case {
        bool installed;
        const char* opened;
    };
    const std::vector<Case> cases{{true, "fb://page/104857600123456"},
                                  {false, "https://www.facebook.example.com/castaway.games"}};
    for (const auto& c : cases) {
        adstest::AdsGame g;
        g.Manager();
        // A cast to a reference throws if some other implementation is in place, so the test
        // cannot go on against the wrong one.
        auto& apps =
            dynamic_cast<castaway_system::DesktopInstalledApps&>(castaway_system::InstalledApps::Of(g.e));
        // Set before the click, since whether the app is installed decides which address opens.
        apps.SetInstalled("com.facebook.katana", c.installed);
        g.e.FindByPath("/Canvas/MainPanel/LinksRow/FacebookBTN")->Get<engine::Button>()->Click();
        ASSERT_TRUE(g.e.FindByPath("/Canvas/FacebookPopup")->isOnInTree());
        g.e.FindByPath("/Canvas/FacebookPopup/YesBTN")->Get<engine::Button>()->Click();
        ASSERT_FALSE(g.e.app.openedUrls.empty());
        EXPECT_EQ(g.e.app.openedUrls.back(), c.opened);
    }
}

TEST(OutsideLinks, thePopupsOpenTheAdManagersAddressesAndWithoutItStay) {
    struct Case {
        const char* button;
        const char* popup;
        const char* opened;
    };
    const std::vector<Case> cases{
        {"PolicyBTN", "PrivacyPopup", "https://www.example.com/privacy"},
        {"MoreGamesBTN", "MoreGamesPopup", "https://play.example.com/store/apps/dev?id=castaway-games"},
        {"FacebookBTN", "FacebookPopup", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string popup = std::string("/Canvas/") + c.popup;
        {
            // The braces end this engine before the one with the ad manager is built.
            Menu m;  // no ad manager: nothing opens and the popup stays
            m.Click(std::string("/Canvas/MainPanel/LinksRow/") + c.button);
            m.Click(popup + "/YesBTN");
            EXPECT_TRUE(m.Active(popup));
            EXPECT_TRUE(m.e.app.openedUrls.empty());
            m.Click(popup + "/NoBTN");
            EXPECT_FALSE(m.Active(popup));
        }
        if (!c.opened) continue;
        adstest::AdsGame g;
        // Sets the more-games address on the manager; the privacy address comes from the fixture.
        g.Manager(1, [](castaway::AdsManager& a) {
            a.moreGamesLink = "https://play.example.com/store/apps/dev?id=castaway-games";
        });
        g.e.FindByPath(std::string("/Canvas/MainPanel/LinksRow/") + c.button)->Get<engine::Button>()->Click();
        g.e.FindByPath(popup + "/YesBTN")->Get<engine::Button>()->Click();
        // A link that opened closes its popup, unlike the case above, where only the No button
        // does.
        EXPECT_FALSE(g.e.FindByPath(popup)->isOnInTree());
        ASSERT_FALSE(g.e.app.openedUrls.empty());
        EXPECT_EQ(g.e.app.openedUrls.back(), c.opened);
    }
}

TEST(OutsideLinks, onlyTheAllowedSchemesOpen) {
    Menu m;
    const auto& links = castaway::OutsideLinks::Of(m.e);
    // The last two have no scheme to check: one is empty, the other lacks the colon that would end
    // it.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "ssh://host", "", "https"})
        EXPECT_FALSE(links.Open(m.e, bad)) << bad;
    EXPECT_TRUE(m.e.app.openedUrls.empty());
    // The capitals in HTTP show that the scheme is compared without regard to case.
    for (const char* good :
         {"https://a.example/x", "HTTP://a.example/", "market://details?id=x", "fb://page/1"})
        EXPECT_TRUE(links.Open(m.e, good)) << good;
}

TEST(MoreGamesHandler, itShowsAPickedGameAndOpensItsStorePage) {
    Menu m;
    engine::Object* o = m.e.CreateObject("MoreGames");
    // Off while the lists are filled, because a game is picked each time the object is switched
    // on.
    o->SwitchOn(false);
    auto* icon = m.e.CreateObject("Icon", o)->Add<engine::Image>();
    auto* name = m.e.CreateObject("Name", o)->Add<engine::Text>();
    auto* h = o->Add<castaway::MoreGamesHandler>();
    // With one entry the pick must be 0 on every opening, which would expose an index running one
    // past the end.
    h->icons = {7};
    h->gameName = {"Castaway: Frozen Peaks"};
    h->links = {"com.castaway.frozenpeaks"};
    h->iconImage = icon;
    h->nameText = name;
    for (int opening = 0; opening < 5; ++opening) {
        o->SwitchOn(true);
        EXPECT_EQ(h->index, 0);
        EXPECT_EQ(icon->sprite, 7);
        EXPECT_EQ(name->text, "Castaway: Frozen Peaks");
        o->SwitchOn(false);
    }
    // Works while the object is off, from the index picked last; the list holds only the app id,
    // and the store address is put in front.
    h->OpenURL();
    ASSERT_FALSE(m.e.app.openedUrls.empty());
    EXPECT_EQ(m.e.app.openedUrls.back(),
              "https://play.example.com/store/apps/details?id=com.castaway.frozenpeaks");

    // The links list keeps its single entry, as OpenURL is not called again.
    h->icons = {0, 1, 2};
    h->gameName = {"a", "b", "c"};
    std::vector<bool> seen(3);
    // With even, independent picks, the chance that 60 openings miss one of the three games is
    // below one in ten billion.
    for (int opening = 0; opening < 60; ++opening) {
        o->SwitchOn(true);
        // These two stop the test before the index is used as a subscript.
        ASSERT_GE(h->index, 0);
        ASSERT_LT(h->index, 3);
        seen[static_cast<std::size_t>(h->index)] = true;
        EXPECT_EQ(name->text, h->gameName[static_cast<std::size_t>(h->index)]);
        o->SwitchOn(false);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
}

}  // namespace
