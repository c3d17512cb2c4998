/*
 * Checks how AdsManager holds back ads until the player's age and consent are known, what it then
 * passes to the network and the adapters, and how it carries on into later scenes. A test enters
 * either through Splash(), which loads the real first scene with its consent popup, or through
 * Manager(), which makes a manager in code with a chosen stored answer. Preferences that should
 * count at start-up are therefore written before either call. Time is moved on with Run, often in
 * two steps that land just before and just after a deadline.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/services/AdsFixture.h"

namespace {

using adstest::AdFormat;
using adstest::AdsGame;
using castaway::AdsManager;

// These paths follow the object names in the splash scene's content, so a rename there has to be
// repeated here.
constexpr const char* kPopup = "/ConsentCanvas/ConsentPopup";
constexpr const char* kSlider = "/ConsentCanvas/ConsentPopup/AgePanel/AgeSlider";
constexpr const char* kLabel = "/ConsentCanvas/ConsentPopup/AgePanel/AgeValue";

// Looks the slider up afresh on each call, so the splash scene has to be the one loaded.
engine::Slider* Slider(AdsGame& g) { return g.e.FindByPath(kSlider)->Get<engine::Slider>(); }
// Click() reports whether the button took the press, and a button in a hidden panel does not. A
// fatal assertion in a helper ends only the helper, so the calling test still runs on to its own
// checks.
void Press(AdsGame& g, const std::string& path) {
    ASSERT_TRUE(g.e.FindByPath(path)->Get<engine::Button>()->Click()) << path;
}

TEST(ConsentStartThreads, firstStartShowsOnlyTheConsentPopupAndWaitsForAnAnswer) {
    AdsGame g;
    ASSERT_NE(g.Splash(), nullptr);
    // Ten seconds is well past the 3 s after which a stored answer leaves the scene, so still
    // being in splash means the hand-off waits for the player.
    g.Run(10);
    EXPECT_EQ(g.Scene(), "splash");
    EXPECT_TRUE(g.e.FindByPath(kPopup)->isOnInTree());
    EXPECT_EQ(g.sim->initializeCalls(), 0) << "no network start before an answer";
    EXPECT_EQ(g.Events("Splash_Scene"), 0);
    EXPECT_TRUE(ads::AdsRuntime::Of(g.e).analytics().Events().empty());
    EXPECT_FALSE(g.Logged("LoadNextScene called"));
    EXPECT_FALSE(g.e.prefs().HasKey("isConsentYes"));
}

TEST(ConsentStartThreads, startWithAStoredAnswerLogsOnceAndLeavesAfterTheDelay) {
    AdsGame g;
    // A stored 0 is a refusal but still an answer: the popup stays away and the network starts as
    // it would after a yes. It has to be stored before the scene loads, because the manager
    // decides at start-up.
    g.e.prefs().SetInt("isConsentYes", 0);
    AdsManager* m = g.Splash();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(g.e.FindByPath(kPopup)->isOnInTree());
    EXPECT_EQ(g.Events("Splash_Scene"), 1);
    // 2.95 s and then 0.1 s more put the checks at 2.95 s and 3.05 s, on either side of the 3 s
    // delay.
    g.Run(2.95);
    EXPECT_EQ(g.Scene(), "splash");
    g.Run(0.1);
    EXPECT_EQ(g.Scene(), "main-menu") << "timeToLoadNextScene is 3 s";
    // Still one after the scene change: arriving in the menu must not log the splash event again.
    EXPECT_EQ(g.Events("Splash_Scene"), 1);
    EXPECT_EQ(g.sim->initializeCalls(), 1);
    EXPECT_EQ(AdsManager::Instance(), m) << "the manager came along";
    EXPECT_TRUE(g.Logged("comming to change scene "));
    EXPECT_TRUE(g.Logged("Initialization complete"));
}

TEST(ConsentStartThreads, confirmedAgeDecidesBetweenTheConsentQuestionAndLeaving) {
    struct Case {
        float slider;
        int storedAge;
        std::optional<int> storedConsent;  // none: the consent question is next
    };
    // The fraction is cut off, not rounded: 15.9 is stored as 15, falls below 16 and gets a "no"
    // at once without the question. Exactly 16 is already old enough to be asked.
    const Case cases[] = {{16, 16, std::nullopt}, {18, 18, std::nullopt}, {15.9f, 15, 0}, {8, 8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        AdsGame g;
        ASSERT_NE(g.Splash(), nullptr);
        // With whole numbers on, 15.9 could not reach the manager as a fraction, and the case just
        // under the limit would be lost.
        Slider(g)->wholeNumbers = false;
        Slider(g)->SetValue(c.slider);
        Press(g, "/ConsentCanvas/ConsentPopup/AgePanel/AgeConfirmBTN");
        EXPECT_EQ(AdsManager::Instance()->PlayerAge(), c.storedAge);
        // Old enough to be asked: confirming the age alone must store no consent, start no network
        // and leave the scene where it is, even after 5 s. The timing checks further down apply
        // only to the younger cases.
        if (!c.storedConsent) {
            EXPECT_TRUE(g.e.FindByPath(kPopup)->isOnInTree());
            EXPECT_FALSE(g.e.prefs().HasKey("isConsentYes"));
            g.Run(5);
            EXPECT_EQ(g.Scene(), "splash");
            EXPECT_EQ(g.sim->initializeCalls(), 0);
            continue;
        }
        // The fallback of -100 is neither answer, so a missing key cannot pass for a stored 0.
        EXPECT_EQ(g.e.prefs().GetInt("isConsentYes", -100), *c.storedConsent);
        EXPECT_EQ(g.Events("Splash_Scene"), 1);
        // The checks fall at 0.95 s and 1.05 s. An answer given in the popup leaves after one
        // second, not after the 3 s used for an answer stored earlier.
        g.Run(0.95);
        EXPECT_EQ(g.Scene(), "splash");
        g.Run(0.1);
        EXPECT_EQ(g.Scene(), "main-menu") << "one second after the answer";
    }
}

TEST(ConsentStartThreads, consentAnswerIsStoredAndTheFirstSceneLeftOneSecondLater) {
    struct Case {
        const char* button;
        int consent;
    };
    // Yes and No differ only in the value stored; the event, the network start and the departure
    // are the same for both.
    for (const Case& c : {Case{"YesBTN", 1}, Case{"NoBTN", 0}}) {
        SCOPED_TRACE(c.button);
        AdsGame g;
        ASSERT_NE(g.Splash(), nullptr);
        // The slider is left as the scene has it, so its starting value must be 16 or more. Below
        // that the consent panel would not open and the next press would fail.
        Press(g, "/ConsentCanvas/ConsentPopup/AgePanel/AgeConfirmBTN");
        Press(g, std::string("/ConsentCanvas/ConsentPopup/ConsentPanel/") + c.button);
        EXPECT_EQ(g.e.prefs().GetInt("isConsentYes", -100), c.consent);
        EXPECT_EQ(g.Events("Splash_Scene"), 1);
        // No time has run since the press, so the network start is requested within the click
        // itself.
        EXPECT_EQ(g.sim->initializeCalls(), 1);
        g.Run(0.95);
        EXPECT_EQ(g.Scene(), "splash");
        g.Run(0.1);
        EXPECT_EQ(g.Scene(), "main-menu");
    }
}

TEST(ConsentStartThreads, theConsentQuestionComesOnlyAfterAConfirmedAgeOfSixteenOrMore) {
    AdsGame g;
    ASSERT_NE(g.Splash(), nullptr);
    engine::Object* agePanel = g.e.FindByPath("/ConsentCanvas/ConsentPopup/AgePanel");
    engine::Object* question = g.e.FindByPath("/ConsentCanvas/ConsentPopup/ConsentPanel");
    EXPECT_TRUE(agePanel->isOnInTree());
    EXPECT_FALSE(question->isOnInTree()) << "the age comes first";

    // A slider at 12 and Yes without confirming the age: nothing is stored, nothing starts.
    Slider(g)->SetValue(12);
    // The consent panel is still hidden, so its button refuses the click.
    EXPECT_FALSE(
        g.e.FindByPath("/ConsentCanvas/ConsentPopup/ConsentPanel/YesBTN")->Get<engine::Button>()->Click());
    // Calling the manager directly goes round the hidden button and shows that SetConsent itself
    // also refuses an answer while no age is confirmed.
    AdsManager::Instance()->SetConsent(true);
    EXPECT_FALSE(g.e.prefs().HasKey("isConsentYes"));
    EXPECT_EQ(g.sim->initializeCalls(), 0);

    // Sixteen is the lowest age that leads to the question; confirming it swaps the age panel for
    // the consent panel.
    Slider(g)->SetValue(16);
    Press(g, "/ConsentCanvas/ConsentPopup/AgePanel/AgeConfirmBTN");
    EXPECT_FALSE(agePanel->isOnInTree());
    EXPECT_TRUE(question->isOnInTree());
    Press(g, "/ConsentCanvas/ConsentPopup/ConsentPanel/YesBTN");
    EXPECT_EQ(g.e.prefs().GetInt("isConsentYes", -100), 1);
    EXPECT_EQ(g.e.prefs().GetInt("PlayerAge", -100), 16);
}

TEST(ConsentStartThreads, noAdOfAnyFormatIsRequestedBeforeAConsentAnswerIsStored) {
    AdsGame g;
    // The app-open ad is switched on here so that start-up has a load to hold back, which the last
    // check then looks for.
    AdsManager* m = g.Manager(-1, [](AdsManager& m) { m.UseAppOpenAd = true; });
    g.Run(3);
    // Each format is asked for by hand as well, since the rule has to hold in the request methods
    // and not just in the start-up sequence.
    m->RequestAndLoadInterstitialAd();
    m->RequestAndLoadRewardedAd();
    m->RequestAndLoadRewardedInterstitialAd();
    m->ShowBanner();
    m->LoadOpenAppAd(true);
    g.Run(3);
    EXPECT_TRUE(g.sim->Requests().empty());
    EXPECT_FALSE(g.OnScreen().has_value()) << "nothing covers the consent popup";

    m->SetConsent(false);  // refused: no age confirmed yet
    // A manager made in code has no consent popup, so it is given a slider of its own for CheckAge
    // to read. CheckAge must come before the second SetConsent, or that answer would be refused
    // like the first.
    m->AgeSlider = g.e.CreateObject("Slider")->Add<engine::Slider>();
    m->AgeSlider->SetValue(30);
    m->CheckAge();
    m->SetConsent(false);
    // A tenth of a second is less than the 1 s a load takes, so this counts the request as sent,
    // not as completed. The answer was no, which shows that either answer releases the load.
    g.Run(0.1);
    EXPECT_EQ(g.Requests(AdFormat::AppOpen), 1) << "the held-back app-open load goes out with the answer";
}

TEST(ConsentStartThreads, aSecondAnswerDoesNotUndoTheFirstNorStartTheNetworkAgain) {
    AdsGame g;
    ASSERT_NE(g.Splash(), nullptr);
    // Ten is below 16, so confirming it stores the "no" and starts the network without the consent
    // question.
    Slider(g)->SetValue(10);
    Press(g, "/ConsentCanvas/ConsentPopup/AgePanel/AgeConfirmBTN");
    // The later yes must be ignored as a whole: the stored value stays 0, and the counts stay at
    // the one start and one event caused by the age confirmation.
    AdsManager::Instance()->SetConsent(true);
    EXPECT_EQ(g.e.prefs().GetInt("isConsentYes", -100), 0) << "a child's answer stays no";
    EXPECT_EQ(g.sim->initializeCalls(), 1);
    EXPECT_EQ(g.Events("Splash_Scene"), 1);
}

TEST(ConsentStartThreads, ageLabelShowsTheSliderAndTopsOutAtEighteenPlus) {
    struct Case {
        float value;
        const char* label;
    };
    // The label changes only above 18, so 18 itself still reads as a plain number. The drop from
    // 40 to 5 at the end shows that the label also comes back from "18+".
    const Case cases[] = {{15, "I am 15 Years Old"},
                          {18, "I am 18 Years Old"},
                          {19, "I am 18+ Years Old"},
                          {40, "I am 18+ Years Old"},
                          {5, "I am 5 Years Old"}};
    AdsGame g;
    ASSERT_NE(g.Splash(), nullptr);
    // The range is widened so that 40 fits on the slider.
    Slider(g)->maxValue = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Moving the slider is enough to update both label and preference; no confirmation is
        // needed. The preference keeps the real number, so 40 is stored as 40 while the label says
        // 18+.
        Slider(g)->SetValue(c.value);
        EXPECT_EQ(g.e.FindByPath(kLabel)->Get<engine::Text>()->text, c.label);
        EXPECT_EQ(g.e.prefs().GetInt("PlayerAge", -1), static_cast<int>(c.value));
    }
}

TEST(ConsentStartThreads, privacyButtonOpensThePolicyAddressFromTheSettings) {
    AdsGame g;
    ASSERT_NE(g.Splash(), nullptr);
    // The privacy button sits in the consent panel, which opens only once the age is confirmed.
    Press(g, "/ConsentCanvas/ConsentPopup/AgePanel/AgeConfirmBTN");
    Press(g, "/ConsentCanvas/ConsentPopup/ConsentPanel/PrivacyPolicyBTN");
    ASSERT_EQ(g.e.app.openedUrls.size(), 1u);
    EXPECT_EQ(g.e.app.openedUrls[0], "https://www.example.com/castaway/privacy-policy");
    // This line is logged at start-up when the policy link is empty, so its absence shows that the
    // scene supplied one.
    EXPECT_FALSE(g.Logged("Ad Privacy policy from sheet"));
}

TEST(RequestConfigurationThreads, childDirectedAndAgeRestrictedFollowTheStoredAge) {
    struct Case {
        int consent;
        std::optional<int> age;  // none: never stored, reads 16
        ads::ChildDirectedTreatment childDirected;
        std::optional<bool> ageRestricted;
    };
    // The limit for child treatment lies between 12 and 13, lower than the 16 needed for the
    // consent question. A yes or a no makes no difference to it, but without any answer nothing is
    // tagged, even at age 12.
    const Case cases[] = {
        {1, 12, ads::ChildDirectedTreatment::True, true},
        {1, 13, ads::ChildDirectedTreatment::False, false},
        {0, 12, ads::ChildDirectedTreatment::True, true},
        {0, std::nullopt, ads::ChildDirectedTreatment::False, false},
        {-1, 12, ads::ChildDirectedTreatment::Unspecified, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("consent " + std::to_string(c.consent) + " age " +
                     (c.age ? std::to_string(*c.age) : "unset"));
        AdsGame g;
        if (c.age) g.e.prefs().SetInt("PlayerAge", *c.age);
        AdsManager* m = g.Manager(c.consent);
        // Called directly so that the case without an answer also goes through the method,
        // whatever start-up did.
        m->SetRequestConfiguration();
        EXPECT_EQ(g.sim->GetRequestConfiguration().tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(ads::AdsRuntime::Of(g.e).adapters().privacyFlags.ageRestrictedUser(), c.ageRestricted);
        EXPECT_TRUE(g.sim->GetRequestConfiguration().testDeviceIds.empty());
    }
}

TEST(RequestConfigurationThreads, testDevicesAreNamedOnlyWhenSwitchedOn) {
    AdsGame g;
    // The settings are changed while the manager's object is still switched off, so they are in
    // place when start-up builds the configuration.
    g.Manager(1, [](AdsManager& m) {
        m.useTestDevices = true;
        m.testDeviceId = "dev-phone";
    });
    EXPECT_EQ(g.sim->GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"EMULATOR", "dev-phone"}));
}

TEST(ConsentSignalsThreads, everyConsentRequestResendsTheSignalsToAllFourAdapters) {
    // No answer at all (-1) has to send the same signals as a refusal; only a stored 1 counts as
    // consent.
    for (int consent : {1, 0, -1}) {
        SCOPED_TRACE(consent);
        AdsGame g;
        AdsManager* m = g.Manager(consent);
        // Building the request is also what hands the signals to the adapters. The do-not-sell
        // values and the request's extras stay the same whatever the answer was.
        ads::AdRequest request = m->CreateAdRequest();
        const bool yes = consent == 1;
        const auto& a = ads::AdsRuntime::Of(g.e).adapters();
        EXPECT_EQ(a.consentFlag.consent(), yes);
        EXPECT_EQ(a.consentFlag.Metadata("do_not_sell"), "true");
        EXPECT_EQ(a.gdprPrivacyString.gdprConsent(), yes);
        EXPECT_EQ(a.gdprPrivacyString.usPrivacyString(), "1YNN");
        EXPECT_EQ(a.privacyFlags.hasUserConsent(), yes);
        EXPECT_EQ(a.privacyFlags.doNotSell(), true);
        EXPECT_EQ(a.consentMetadata.Metadata("gdpr.consent"), yes);
        EXPECT_EQ(a.consentMetadata.Metadata("privacy.consent"), yes);
        EXPECT_EQ(request.extras(), (std::map<std::string, std::string>{{"rdp", "1"}}));
    }
}

TEST(ConsentSignalsThreads, onlyTheBannerAndRewardedInterstitialSendTheConsentRequest) {
    AdsGame g;
    g.Manager(1);
    g.Run(2.5);
    std::map<AdFormat, std::map<std::string, std::string>> extras;
    // A later request of the same format replaces the earlier one, so the map ends with the last
    // extras sent for each format. The at() calls below throw if a format was never requested.
    for (const auto& r : g.sim->Requests()) extras[r.format] = r.extras;
    const std::map<std::string, std::string> consent{{"rdp", "1"}}, plain{};
    EXPECT_EQ(extras.at(AdFormat::Banner), consent);
    EXPECT_EQ(extras.at(AdFormat::RewardedInterstitial), consent);
    EXPECT_EQ(extras.at(AdFormat::Rewarded), plain);
    EXPECT_EQ(extras.at(AdFormat::Interstitial), plain);
}

TEST(AdsStartThreads, creationSetsTheGameUpAndLoadsInTheOrderOfTheStartUp) {
    AdsGame g;
    // Set to half speed first, so that the check for 1 shows that creating the manager resets it.
    g.e.time.timeScale = 0.5f;
    AdsManager* m = g.Manager(1, [](AdsManager& m) {
        m.UseAppOpenAd = true;
        m.PrivacyPolicyLink.clear();
    });
    EXPECT_EQ(g.e.time.timeScale, 1);
    EXPECT_EQ(g.e.app.sleepTimeout, engine::Application::NeverSleep);
    EXPECT_TRUE(g.sim->appPauseWhileShowing());
    EXPECT_TRUE(g.Logged("-------------------------Ad Privacy policy from sheet"));
    // The object has moved to the scene of survivors, which is what lets the manager outlive a
    // scene change.
    EXPECT_EQ(m->owner()->scene(), &g.e.scenes().survivors());
    g.Run(2.5);
    std::vector<AdFormat> order;
    for (const auto& r : g.sim->Requests()) order.push_back(r.format);
    // Comparing the whole list fixes the order and also that no format is requested twice in the
    // first 2.5 s.
    EXPECT_EQ(order,
              (std::vector<AdFormat>{AdFormat::AppOpen, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                     AdFormat::Banner, AdFormat::Interstitial}));
    EXPECT_TRUE(g.Logged("Initialization complete"));
}

TEST(AdsStartThreads, theAdServiceIsTheManagerWhileItLivesAndGoesWithIt) {
    AdsGame g;
    EXPECT_EQ(castaway::AdsService::Find(g.e), nullptr);
    AdsManager* m = g.Manager(1);
    castaway::AdsService* ads = castaway::AdsService::Find(g.e);
    ASSERT_EQ(ads, m);
    ads->LogEvent("iland_1_1_grab_healing");
    EXPECT_EQ(g.Events("iland_1_1_grab_healing"), 1);
    ads->MarkShowingAd();
    EXPECT_TRUE(m->showingAd);
    EXPECT_FALSE(ads->IsRewardedAd(false));
    g.e.Destroy(m->owner());
    // The step lets the destruction take effect before both lookups are checked for null.
    g.e.Step();
    EXPECT_EQ(castaway::AdsService::Find(g.e), nullptr);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST(AdsStartThreads, resumeOutsideTheFirstSceneClearsShowingAdAndCountsTheOthers) {
    AdsGame g;
    g.sim->SetFill(AdFormat::AppOpen, false);  // no app-open ad taking the screen meanwhile
    g.e.prefs().SetInt("isConsentYes", 1);
    AdsManager* m = g.Splash();
    ASSERT_NE(m, nullptr);
    // A resume in the first scene changes nothing.
    m->showingAd = true;
    // Pausing and then unpausing makes one resume. In the splash scene it neither clears showingAd
    // nor counts.
    g.e.SetApplicationPaused(true);
    g.e.SetApplicationPaused(false);
    EXPECT_TRUE(m->showingAd);
    EXPECT_EQ(m->adcounter, 0);

    g.Run(3.1);
    ASSERT_EQ(g.Scene(), "main-menu");
    // showingAd is still set from the splash scene, so this first resume in the menu only clears
    // it. Counting starts with the next one.
    g.e.SetApplicationPaused(true);
    g.e.SetApplicationPaused(false);
    EXPECT_FALSE(m->showingAd) << "back from the ad";
    EXPECT_EQ(m->adcounter, 0) << "a return from an ad is not counted";
    // The counter goes 1, 2 and then back to 0, because the third counted resume logs that an ad
    // is due and starts over.
    for (int expected : {1, 2, 0}) {
        g.e.SetApplicationPaused(true);
        g.e.SetApplicationPaused(false);
        EXPECT_EQ(m->adcounter, expected);
    }
    EXPECT_TRUE(g.Logged("Third resume: time for an ad"));
}

TEST(AdsStartThreads, eventsAreRecordedByNameAndLogged) {
    AdsGame g;
    // Without a stored answer start-up records no event of its own, so the one logged here is the
    // first and only entry. It also shows that LogEvent does not wait for consent.
    AdsManager* m = g.Manager(-1);
    m->LogEvent("iland_2_4_GameComplete");
    ASSERT_EQ(ads::AdsRuntime::Of(g.e).analytics().Events().size(), 1u);
    EXPECT_EQ(ads::AdsRuntime::Of(g.e).analytics().Events()[0].name, "iland_2_4_GameComplete");
    EXPECT_TRUE(g.Logged("----------------------------Log:iland_2_4_GameComplete"));
}

}  // namespace
