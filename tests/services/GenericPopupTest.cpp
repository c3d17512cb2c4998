/*
 * Checks the popup registry, which shows a panel by name with new texts and hides it on OK or
 * after a delay, and then the reward functions in Constants that use it. The registry tests build
 * their panels in code through the Popups struct and move time on with RunSeconds. The Constants
 * functions are handed no engine and act on the one alive in the test, reaching the popup and the
 * revive through services registered there. Stubs stand in for those services where a test needs
 * to see the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Widgets.h"
#include "services/GenericPopup.h"
#include "services/ServiceTypes.h"
#include "shell/state/Constants.h"
#include "tests/state/ServiceStubs.h"

namespace {

using castaway::GenericPopup;

// A registry with the panels named, in order; each panel has a heading, a text and an OK button.
struct Popups {
    engine::Engine e;
    // Owned by its object in the engine, so it must not be used once that object is destroyed.
    GenericPopup* registry = nullptr;

    // The second argument gives each panel that many extra effect objects.
    explicit Popups(const std::vector<std::string>& names, int extras = 0) {
        castaway::RegisterServiceTypes(e.registry);
        e.log.StartCapture();
        engine::Object* root = e.CreateObject("Popups");
        // Kept off while it is filled, so that the registry starts with its list complete when the
        // root is switched on at the end.
        root->SwitchOn(false);
        registry = root->Add<GenericPopup>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The panels are left on here; it is the registry's start that hides them, as the
            // first test checks.
            engine::Object* panel = e.CreateObject("Panel" + std::to_string(i), root);
            GenericPopup::Popup p;
            p.popupName = names[i];
            p.panel = panel;
            p.heading = e.CreateObject("Heading", panel)->Add<engine::Text>();
            p.description = e.CreateObject("Description", panel)->Add<engine::Text>();
            p.btn_ok = e.CreateObject("OK", panel)->Add<engine::Button>();
            for (int x = 0; x < extras; ++x) {
                // The effects hang under the root and not under the panel, so they can go off
                // while the panel stays on.
                engine::Object* fx = e.CreateObject("Effect" + std::to_string(x), root);
                fx->SwitchOn(false);
                p.additionalObjs.emplace_back(fx);
            }
            registry->popups.push_back(p);
        }
        root->SwitchOn(true);
    }
    engine::Object* Panel(int i) { return e.FindByPath("/Popups/Panel" + std::to_string(i)); }
    // Works on a hidden panel too, which lets a test check that its texts were left alone.
    std::string Text(int i, const char* child) {
        return Panel(i)->FindChild(child)->Get<engine::Text>()->text;
    }
    void PressOk(int i) { Panel(i)->FindChild("OK")->Get<engine::Button>()->Click(); }
};

TEST(GenericPopup, panelsStartHiddenAndOkHidesTheOneShown) {
    Popups p({"popup"});
    EXPECT_FALSE(p.Panel(0)->isOn());
    EXPECT_TRUE(p.registry->ShowPopup("popup", "NETWORK ERROR", "Ad not avaible, try again later.", false));
    EXPECT_TRUE(p.Panel(0)->isOnInTree());
    EXPECT_EQ(p.Text(0, "Heading"), "NETWORK ERROR");
    EXPECT_EQ(p.Text(0, "Description"), "Ad not avaible, try again later.");
    // Ten seconds is far beyond the 3 s of auto-hide, so no timer can be running for this show.
    p.e.RunSeconds(10);
    EXPECT_TRUE(p.Panel(0)->isOn()) << "stays until OK without auto-hide";
    p.PressOk(0);
    EXPECT_FALSE(p.Panel(0)->isOn());
}

TEST(GenericPopup, autoHideComesThreeSecondsAfterTheShowEvenWhenReopenedMeanwhile) {
    Popups p({"popup"});
    // The only show that asks for auto-hide, so its timer is due at 3 s. OK is pressed at 1 s and
    // the panel reopened at 2 s; it is still on at 2.95 s and gone at 3.05 s. Closing the panel
    // therefore does not cancel a pending timer.
    p.registry->ShowPopup("popup", "Oops", "first", true);
    p.e.RunSeconds(1);
    p.PressOk(0);
    p.e.RunSeconds(1);
    p.registry->ShowPopup("popup", "Oops", "second", false);
    p.e.RunSeconds(0.95);
    EXPECT_TRUE(p.Panel(0)->isOn());
    EXPECT_EQ(p.Text(0, "Description"), "second") << "a shown panel just takes the new texts";
    p.e.RunSeconds(0.1);
    EXPECT_FALSE(p.Panel(0)->isOn()) << "the first show's timer still hides it";
}

TEST(GenericPopup, theFirstOfTwoPanelsWithOneNameIsTheOneUsed) {
    Popups p({"popup", "popup"});
    EXPECT_TRUE(p.registry->ShowPopup("popup", "A", "B", false));
    EXPECT_TRUE(p.Panel(0)->isOn());
    EXPECT_FALSE(p.Panel(1)->isOn());
    // The second panel's texts stay empty too, so the search ends at the first match.
    EXPECT_EQ(p.Text(1, "Heading"), "");
}

TEST(GenericPopup, anUnknownNameOrTheNameNullIsLoggedAndRefused) {
    for (const char* name : {"shop", "null"}) {
        SCOPED_TRACE(name);
        // A panel called "null" is registered on purpose: it is refused because of its name, while
        // "shop" is refused because it is not in the list.
        Popups p({"popup", "null"});
        EXPECT_FALSE(p.registry->ShowPopup(name, "A", "B", false));
        EXPECT_TRUE(p.e.log.Contains(std::string("popup ") + name + " not available."));
        EXPECT_FALSE(p.Panel(0)->isOn());
        EXPECT_FALSE(p.Panel(1)->isOn());
    }
}

TEST(GenericPopup, extraObjectsShowWithThePanelForOneSecond) {
    Popups p({"popup"}, 2);
    p.registry->ShowPopup("popup", "A", "B", false);
    EXPECT_TRUE(p.e.FindByPath("/Popups/Effect0")->isOn());
    EXPECT_TRUE(p.e.FindByPath("/Popups/Effect1")->isOn());
    // Just past the effects' one second. The panel was shown without auto-hide, so it has to
    // outlast them.
    p.e.RunSeconds(1.05);
    EXPECT_FALSE(p.e.FindByPath("/Popups/Effect0")->isOn());
    EXPECT_FALSE(p.e.FindByPath("/Popups/Effect1")->isOn());
    EXPECT_TRUE(p.Panel(0)->isOn());
}

TEST(GenericPopup, theRegistryServesTheFailedShowPopupWhileItLives) {
    Popups p({"popup"});
    ASSERT_EQ(castaway::PopupRegistry::Find(p.e), p.registry);
    // Goes through the registered service and not through p.registry, so the texts appear only if
    // the registry has announced itself.
    castaway::Constants::RewardedAdFailedShow("cash", 0, true);
    EXPECT_EQ(p.Text(0, "Heading"), "Oops");
    EXPECT_EQ(p.Text(0, "Description"), "Watch complete Ad To Get Reward");
    p.e.Destroy(p.registry->owner());
    // The lookups are checked after a step, once the destruction has taken effect. Both the
    // service entry and the static instance have to be cleared, or later callers would reach a
    // dead registry.
    p.e.Step();
    EXPECT_EQ(castaway::PopupRegistry::Find(p.e), nullptr);
    EXPECT_EQ(GenericPopup::instance(), nullptr);
}

TEST(ConstantsRewards, eachRewardTypeHasItsEffectAndTimeRunsAtNormalSpeedAfter) {
    struct Case {
        const char* type;
        int revives;
        const char* logged;  // null: no line
    };
    // Names are matched by exact case: "continue" revives and logs nothing, while "Continue" only
    // logs. In the same way "Cash" logs and "cash" does nothing here.
    const Case cases[] = {
        {"continue", 1, nullptr},
        {"Cash", 0, "Video CompleteCash"},
        {"Continue", 0, "Video CompleteContinue"},
        {"SecondaryTwo", 0, "Video CompleteSecondaryTwo"},
        {"", 0, nullptr},
        {"cash", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.type + "'");
        engine::Engine e;
        e.log.StartCapture();
        int revives = 0;
        stubs::Reviver::Place(e).revive = [&] { ++revives; };
        // Time is stopped beforehand, so the final check shows that each type, even an unknown or
        // empty one, sets the speed back to 1.
        e.time.timeScale = 0;
        castaway::Constants::RewardedAd(c.type, 3);
        EXPECT_EQ(revives, c.revives);
        // Looks for the common start of the log lines, so a silent type fails whatever ending it
        // might log.
        EXPECT_EQ(e.log.Contains("Video Complete"), c.logged != nullptr);
        if (c.logged) {
            EXPECT_TRUE(e.log.Contains(c.logged));
        }
        EXPECT_EQ(e.time.timeScale, 1);
    }
}

TEST(ConstantsRewards, onlyACashFailureTellsThePlayerAndSaysWhy) {
    struct Case {
        const char* type;
        bool userClosed;
        const char* text;  // null: no popup
    };
    // Only lower-case "cash" brings up a popup, and the flag picks its text: one for an ad the
    // player closed, another for an ad that could not be shown.
    const Case cases[] = {{"cash", true, "Watch complete Ad To Get Reward"},
                          {"cash", false, "Ads Not Avaiable Try Agiain Later"},
                          {"Cash", false, nullptr},
                          {"continue", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.userClosed ? " closed" : " failed"));
        engine::Engine e;
        std::vector<std::string> shown;
        // The stub joins all four arguments into one string, so a single comparison covers them.
        // An auto-hide request would add "|auto", which no expected text has, so the popup must be
        // one that stays until OK.
        stubs::Popups::Place(e).show = [&](const std::string& name, const std::string& heading,
                                           const std::string& text, bool autoHide) {
            shown.push_back(name + "|" + heading + "|" + text + (autoHide ? "|auto" : ""));
            return true;
        };
        e.time.timeScale = 0;
        castaway::Constants::RewardedAdFailedShow(c.type, 0, c.userClosed);
        EXPECT_EQ(shown, c.text ? std::vector<std::string>{std::string("popup|Oops|") + c.text}
                                : std::vector<std::string>{});
        // Time must run again even when no popup was shown, or the game would stay frozen after a
        // failed ad.
        EXPECT_EQ(e.time.timeScale, 1);
    }
}

TEST(ConstantsRewards, aContinueWithNoDeathHandlerIsLoggedNotLost) {
    // No reviver is placed in this engine, so the revive has nobody to go to and must end in a log
    // line instead of a crash.
    engine::Engine e;
    e.log.StartCapture();
    castaway::Constants::RewardedAd("continue", 0);
    EXPECT_TRUE(e.log.Contains("no death handler"));
}

}  // namespace
