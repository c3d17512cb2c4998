/*
 * Drives the delayed ad display on simulated time: a popup counts down in its text, then the held
 * ad takes the screen. Each test builds a game with an ad manager and the countdown popup, clears
 * showingAd, requests an ad by type and delay, and runs time forward to see what is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/DelayAdsDisplayer.h"
#include "tests/services/AdsFixture.h"

namespace {

using adstest::AdFormat;
using adstest::AdsGame;
using castaway::DelayAdsDisplayer;

// The countdown popup: an inactive panel with a counter text.
DelayAdsDisplayer* Countdown(AdsGame& g) {
    engine::Object* root = g.e.CreateObject("Delay");
    // Off until the fields are set, because the displayer wakes when its object is switched on.
    root->SwitchOn(false);
    engine::Object* popup = g.e.CreateObject("Popup", root);
    popup->SwitchOn(false);
    auto* d = root->Add<DelayAdsDisplayer>();
    d->popup = popup;
    d->counterText = g.e.CreateObject("Counter", popup)->Add<engine::Text>();
    root->SwitchOn(true);
    return d;
}

TEST(DelayAdsDisplayerThreads, countsDownASecondAtATimeThenShowsTheHeldAd) {
    struct Case {
        float delay;
        std::vector<std::string> shown;  // the counter text, second by second
    };
    // A delay of 3 also shows "0" for a second, so it lasts four; 2.5 ends after "0.5", as the
    // next value is negative. With -1 the ad is up at once.
    const Case cases[] = {{3, {"3", "2", "1", "0"}}, {2.5f, {"2.5", "1.5", "0.5"}}, {-1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        AdsGame g;
        castaway::AdsManager* m = g.ManagerWith(true, true);
        DelayAdsDisplayer* d = Countdown(g);
        ASSERT_EQ(DelayAdsDisplayer::instance(), d);
        auto* text = d->counterText.get();
        engine::Object* popup = d->popup.get();
        m->showingAd = false;
        d->ShowDelayAd(DelayAdsDisplayer::AdType::interstitial, c.delay, false);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_TRUE(popup->isOn());
            seen.push_back(text->text);
            EXPECT_FALSE(g.OnScreen().has_value());
            g.Run(1);
        }
        EXPECT_EQ(seen, c.shown);
        EXPECT_FALSE(popup->isOn());
        EXPECT_EQ(g.OnScreen(), AdFormat::Interstitial);
        EXPECT_TRUE(m->showingAd);
    }
}

TEST(DelayAdsDisplayerThreads, withNoAdHeldNothingShowsAndTheScreenIsNotHandedOver) {
    AdsGame g;
    castaway::AdsManager* m = g.ManagerWith(true, true, false);
    Countdown(g);
    m->showingAd = false;
    DelayAdsDisplayer::instance()->ShowDelayAd(DelayAdsDisplayer::AdType::openApp, 0, false);
    // Runs just past the second for which a delay of 0 shows its counter.
    g.Run(1.1);
    EXPECT_FALSE(g.OnScreen().has_value());
    EXPECT_FALSE(m->showingAd);
}

}  // namespace
