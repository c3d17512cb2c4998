/*
 * Runs the ads side of the game from the first start on: it reads settings, asks for age and
 * consent, starts the ad network and then requests ads. Awake leads to InitAdsManager, which
 * either goes straight on with a stored answer or opens the popup and waits for CheckAge and
 * SetConsent. The stored answer, -1 until given, steers the request set-up, and answered_ lets
 * only one answer through per manager. Network callbacks reach the manager through a Ref that is
 * checked before use, as the manager may be gone by then.
 */
#include "services/AdsManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ads/AdsRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "platform/engine/SceneBuilder.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {
using Key = Constants::Key;
}  // namespace

// The strings are the names members are looked up by: ApplySettingsFile finds a field by its JSON
// key, and LoadNextScene passes an operation's name to CallLater. Renaming one means changing its
// users and the settings files too.
void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
    t.Field("settings", &AdsManager::settings)
        .Field("showLogs", &AdsManager::showLogs)
        .Field("AppId", &AdsManager::AppId)
        .Field("BannerID", &AdsManager::BannerID)
        .Field("InterstitialID", &AdsManager::InterstitialID)
        .Field("RewardedVideoID", &AdsManager::RewardedVideoID)
        .Field("bannerPosition", &AdsManager::bannerPosition)
        .Field("useRewardedInter", &AdsManager::useRewardedInter)
        .Field("RewardedInterID", &AdsManager::RewardedInterID)
        .Field("UseAppOpenAd", &AdsManager::UseAppOpenAd)
        .Field("AppOpenAdID", &AdsManager::AppOpenAdID)
        .Field("AppOpenPlacement", &AdsManager::AppOpenPlacement)
        .Field("moreGamesLink", &AdsManager::moreGamesLink)
        .Field("PrivacyPolicyLink", &AdsManager::PrivacyPolicyLink)
        .Field("AgeValue", &AdsManager::AgeValue)
        .Field("AgeSlider", &AdsManager::AgeSlider)
        .Field("adsConsentPopup", &AdsManager::adsConsentPopup)
        .Field("AgeConsent", &AdsManager::AgeConsent)
        .Field("consentQuestion", &AdsManager::consentQuestion)
        .Field("nextSceneName", &AdsManager::nextSceneName)
        .Field("timeToLoadNextScene", &AdsManager::timeToLoadNextScene)
        .Field("testBannerID", &AdsManager::testBannerID)
        .Field("testInterstitialID", &AdsManager::testInterstitialID)
        .Field("testRewardedVideoID", &AdsManager::testRewardedVideoID)
        .Field("testRewardedInterID", &AdsManager::testRewardedInterID)
        .Field("testAppOpenAdID", &AdsManager::testAppOpenAdID)
        .Field("useTestDevices", &AdsManager::useTestDevices)
        .Field("testDeviceId", &AdsManager::testDeviceId)
        .Field("IsBannerAdShowing", &AdsManager::IsBannerAdShowing)
        .Field("isAppOpenAdShowing", &AdsManager::isAppOpenAdShowing)
        .Field("adcounter", &AdsManager::adcounter)
        .Field("showingAd", &AdsManager::showingAd)
        .Property("PlayerAcceptConcent", &AdsManager::PlayerAcceptConcent,
                  &AdsManager::SetPlayerAcceptConcent)
        .Property("PlayerAge", &AdsManager::PlayerAge, &AdsManager::SetPlayerAge)
        .Op("InitAdsManager", &AdsManager::InitAdsManager)
        .Op("AwakeAdsmanager", &AdsManager::AwakeAdsmanager)
        .Op("InitAdsSdk", &AdsManager::InitAdsSdk)
        .Op("SetRequestConfiguration", &AdsManager::SetRequestConfiguration)
        .Op("SetConsent", &AdsManager::SetConsent)
        .Op("CheckAge", &AdsManager::CheckAge)
        .Op("OnAgeChange", &AdsManager::OnAgeChange)
        .Op("OnPrivacyPolicy", &AdsManager::OnPrivacyPolicy)
        .Op("LoadNextScene", &AdsManager::LoadNextScene)
        .Op("DeleyedForNextScane", &AdsManager::DeleyedForNextScane)
        .Op("LogEvent", &AdsManager::LogEvent)
        .Op("RequestAndLoadInterstitialAd", &AdsManager::RequestAndLoadInterstitialAd)
        .Op("ShowAds", &AdsManager::ShowAds)
        .Op("RequestAndLoadRewardedAd", &AdsManager::RequestAndLoadRewardedAd)
        .Op("ShowRewardedAd", &AdsManager::ShowRewardedAd)
        .Op("IsRewardedAd", &AdsManager::IsRewardedAd)
        .Op("RequestAndLoadRewardedInterstitialAd", &AdsManager::RequestAndLoadRewardedInterstitialAd)
        .Op("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd)
        .Op("ShowBanner", &AdsManager::ShowBanner)
        .Op("RequestBannerAd", &AdsManager::RequestBannerAd)
        .Op("HideBanner", &AdsManager::HideBanner)
        .Op("HideBanner_Simple", &AdsManager::HideBanner_Simple)
        .Op("LoadOpenAppAd", &AdsManager::LoadOpenAppAd)
        .Op("ShowOpenApp", &AdsManager::ShowOpenApp);
}

// ---------------------------------------------------------------- class-wide state

AdsManager* AdsManager::Instance() { return engine::InstanceCache<AdsManager>::FindInScenes(); }
AdsManager* AdsManager::Instance(engine::Engine& engine) {
    return engine::InstanceCache<AdsManager>::FindInScenes(engine);
}

// Takes the engine from the ads runtime's calling game, not from a manager; with none, the type is
// empty and rewardAmount gives 0.
std::string AdsManager::rewardType() {
    engine::Engine* e = ads::AdsRuntime::CallingGame();
    return e ? e->Statics<Statics>().reward->Get().first : std::string();
}
int AdsManager::rewardAmount() {
    engine::Engine* e = ads::AdsRuntime::CallingGame();
    return e ? e->Statics<Statics>().reward->Get().second : 0;
}

int AdsManager::PlayerAcceptConcent() const {
    // -1 means no answer is stored yet, 1 is consent, and 0 is a refusal or an age below
    // kAdultAge.
    return PrefsManager::Store(engine()).GetInt(Key::isConsentYes, -1);
}
void AdsManager::SetPlayerAcceptConcent(int value) {
    PrefsManager::Store(engine()).SetInt(Key::isConsentYes, value);
}
int AdsManager::PlayerAge() const { return PrefsManager::Store(engine()).GetInt(Key::PlayerAge, 16); }
void AdsManager::SetPlayerAge(int value) { PrefsManager::Store(engine()).SetInt(Key::PlayerAge, value); }

ads::AdsRuntime& AdsManager::Runtime() {
    if (!runtime_) runtime_ = &ads::AdsRuntime::Of(engine());
    return *runtime_;
}

ads::AdNetwork& AdsManager::network() { return Runtime().network(); }

const std::shared_ptr<AdsManager::RewardSlot>& AdsManager::Slot() {
    if (!reward_) reward_ = engine().Statics<Statics>().reward;
    return reward_;
}

void AdsManager::Info(const std::string& text) { engine().log.Info(text); }
void AdsManager::Error(const std::string& text) { engine().log.Error(text); }

// ---------------------------------------------------------------- creation

void AdsManager::ApplySettingsFile() {
    if (settings.empty()) return;
    std::filesystem::path file = engine().contentDir() / "config" / (settings + ".json");
    nlohmann::json doc;
    std::string error;
    if (!engine::SceneBuilder::ReadJsonFile(file.string(), doc, error)) {
        Error("AdsManager settings: " + error);
        return;
    }
    if (!doc.is_object()) {
        Error("AdsManager settings " + file.string() + ": expected an object of settings");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // The settings key itself is refused, since it names the file being read.
        const engine::FieldInfo* field = type() && key != "settings" ? type()->Field(key) : nullptr;
        if (!field) {
            Error("AdsManager settings " + file.string() + ": no setting \"" + key + "\"");
            continue;
        }
        const nlohmann::json& v = it.value();
        std::string text;
        // Fields are parsed from text, so each JSON scalar is turned into text first. Integers are
        // tested before other numbers because is_number accepts both: 16777217 taken through float
        // would become 16777216. Null, arrays and objects end in the error below.
        if (v.is_string())
            text = v.get<std::string>();
        else if (v.is_boolean())
            text = v.get<bool>() ? "true" : "false";
        else if (v.is_number_integer())
            text = std::to_string(v.get<long long>());
        else if (v.is_number())
            text = engine::FormatNumber(v.get<float>());
        else {
            Error("AdsManager settings " + file.string() + ": \"" + key +
                  "\" must be a text, number or true/false");
            continue;
        }
        std::string why;
        if (!field->parse(*this, text, why))
            Error("AdsManager settings " + file.string() + ": " + key + ": " += why);
    }
}

void AdsManager::Awake() {
    // Loading the first scene again brings another manager: the first one stays.
    if (!engine::InstanceCache<AdsManager>::KeepFirst(*this)) {
        // The duplicate leaves before touching settings, hooks or the scene signal, which is why
        // OnDestroy has nothing to undo for it.
        engine().Destroy(owner());
        return;
    }
    // Comes before the rest because the file can change showLogs, PrivacyPolicyLink and the delay
    // used below.
    ApplySettingsFile();
    Runtime();
    Slot();

    engine().log.enabled = showLogs;
    engine().KeepAcrossScenes(owner());
    engine().time.timeScale = 1;
    network().SetAppPauseWhileShowing(true);
    engine().app.sleepTimeout = engine::Application::NeverSleep;
    engine::Ref<AdsManager> self(this);
    sceneChangedSubscription_ =
        engine().scenes().activeSceneChanged.Connect([self](engine::Scene& previous, engine::Scene& next) {
            if (AdsManager* m = self.get()) m->ChangedActiveScene(previous, next);
        });
    if (PrivacyPolicyLink.empty()) Error("-------------------------Ad Privacy policy from sheet");
    FillHooks();
    // On a first start the app-open ad waits for the answer (see StartAfterAnswer).
    if (PlayerAcceptConcent() != -1) LoadOpenAppAd(true);
    // Last, because with a stored answer it starts the network at once and needs the settings
    // applied.
    InitAdsManager();
}

void AdsManager::OnDestroy() {
    // A second manager went before it set anything up; the hooks are the first one's.
    if (engine::InstanceCache<AdsManager>::Find(engine()) != this) return;
    sceneChangedSubscription_.Disconnect();
    ClearHooks();
    engine::InstanceCache<AdsManager>::Release(*this);
    // The network must not call back into a manager that is gone.
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    if (appOpenad) appOpenad->Destroy();
    if (bannerView) bannerView->Destroy();
}

// The manager is held twice, as itself by KeepFirst and here as the AdsService; OnDestroy has to
// release both.
void AdsManager::FillHooks() { engine::InstanceCache<AdsService>::Hold(*this); }

void AdsManager::ClearHooks() { engine::InstanceCache<AdsService>::Release(*this); }

// ---------------------------------------------------------------- consent

void AdsManager::InitAdsManager() {
    // Without an answer the start stops here: neither the network nor the next scene is started
    // until CheckAge or SetConsent completes the answer.
    if (PlayerAcceptConcent() == -1) {
        if (adsConsentPopup)
            adsConsentPopup->SwitchOn(true);
        else
            Error("AdsManager on '" + owner()->Path() + "': adsConsentPopup is not set");
        // The age comes first; the consent question only after a confirmed adult age.
        if (AgeConsent) AgeConsent->SwitchOn(true);
        if (consentQuestion) consentQuestion->SwitchOn(false);
        return;
    }
    answered_ = true;
    InitAdsSdk();
    // A trace of the hand-off on every start with a known answer, not a fault: it stays out of
    // the errors a player is shown.
    engine().log.Info("LoadNextScene called");
    LoadNextScene(timeToLoadNextScene);
}

bool AdsManager::AnswerAlreadyTaken(std::string_view what) {
    if (!answered_) return false;
    // A second answer would start the network twice and could undo the first (a child's "no").
    engine().log.Warning("AdsManager: the consent is already answered; " + std::string(what) + " is ignored");
    return true;
}

// Takes the adult's answer, so it works only after CheckAge has confirmed the age, and only once.
// A yes is stored as 1, a no as 0; both go on to the next scene and the network.
void AdsManager::SetConsent(bool Value) {
    if (AnswerAlreadyTaken("SetConsent")) return;
    if (!adultAgeConfirmed_) {
        // Nobody consents without having confirmed an age of kAdultAge or more first.
        engine().log.Warning("AdsManager: the age is not confirmed yet; SetConsent is ignored");
        return;
    }
    answered_ = true;
    // Stored before StartAfterAnswer, because the configuration and the ad requests read the
    // answer back from the store. The flush writes it out now instead of leaving it pending.
    SetPlayerAcceptConcent(Value ? 1 : 0);
    PrefsManager::Store(engine()).Flush();
    LoadNextScene(kAnswerDelay);
    StartAfterAnswer();
}

void AdsManager::StartAfterAnswer() {
    // The app-open load held back at creation goes out now that an answer is stored.
    LoadOpenAppAd(true);
    InitAdsSdk();
}

// Confirms the slider's age and splits the path. From kAdultAge up only the consent question
// opens, and nothing counts as answered until SetConsent. Below it the answer is stored as 0 at
// once, the question is skipped and the start goes on.
void AdsManager::CheckAge() {
    if (!AgeSlider) {
        Error("AdsManager on '" + owner()->Path() + "': AgeSlider is not set");
        return;
    }
    if (AnswerAlreadyTaken("CheckAge")) return;
    // The fraction is cut, not rounded: a slider at 17.6 is stored as 17.
    float value = AgeSlider->value();
    // The confirmed age is stored even when the slider was never moved.
    SetPlayerAge(static_cast<int>(std::trunc(value)));
    if (value >= static_cast<float>(kAdultAge)) {
        adultAgeConfirmed_ = true;
        if (adsConsentPopup) adsConsentPopup->SwitchOn(true);
        if (AgeConsent) AgeConsent->SwitchOn(false);
        if (consentQuestion) consentQuestion->SwitchOn(true);
        return;
    }
    // Set before anything starts, so a later SetConsent cannot turn this refusal into a yes.
    answered_ = true;
    SetPlayerAcceptConcent(0);
    PrefsManager::Store(engine()).Flush();
    StartAfterAnswer();
    LoadNextScene(kAnswerDelay);
}

// Gate for ad requests: any stored answer opens it, a refusal included, since CreateAdRequest then
// passes the lack of consent on. Only -1 holds a request back, and it is not queued here.
bool AdsManager::MayRequestAds(std::string_view format) {
    if (PlayerAcceptConcent() != -1) return true;
    engine().log.Warning("AdsManager: no consent answer is stored yet; the " + std::string(format) +
                         " request waits");
    return false;
}

// Keeps the stored age and the label in step with the slider without flushing; CheckAge stores the
// confirmed value again. After an answer it changes nothing, so the age behind that answer stays.
void AdsManager::OnAgeChange() {
    if (AnswerAlreadyTaken("OnAgeChange")) return;
    if (!AgeSlider) {
        Error("AdsManager on '" + owner()->Path() + "': AgeSlider is not set");
        return;
    }
    float value = AgeSlider->value();
    SetPlayerAge(static_cast<int>(std::trunc(value)));
    if (AgeValue)
        AgeValue->text = value >= 19 ? std::string("I am 18+ Years Old")
                                     : "I am " + engine::FormatNumber(value) + " Years Old";
}

void AdsManager::OnPrivacyPolicy() { engine().app.OpenURL(PrivacyPolicyLink); }

// ---------------------------------------------------------------- network set-up

void AdsManager::InitAdsSdk() {
    LogEvent("Splash_Scene");
    SetRequestConfiguration();
    engine::Ref<AdsManager> self(this);
    network().Initialize([self](const ads::InitializationStatus& status) {
        if (AdsManager* m = self.get()) m->HandleInitCompleteAction(status);
    });
}

void AdsManager::SetRequestConfiguration() {
    ads::RequestConfiguration configuration;
    // With no answer stored, the child tag and the age flag are left untouched rather than
    // guessed.
    if (PlayerAcceptConcent() != -1) {
        // The limit itself is not a child: an age equal to kChildAge gives false.
        bool child = PlayerAge() < kChildAge;
        Runtime().adapters().privacyFlags.SetIsAgeRestrictedUser(child);
        configuration.tagForChildDirectedTreatment =
            child ? ads::ChildDirectedTreatment::True : ads::ChildDirectedTreatment::False;
    }
    if (useTestDevices) configuration.testDeviceIds = {std::string(ads::kEmulatorTestDevice), testDeviceId};
    network().SetRequestConfiguration(configuration);
}

// Hands the current answer to the mediation adapters with each request, so a changed answer takes
// effect on the next one. Anything but 1 counts as no consent, -1 included. The do_not_sell
// metadata, SetDoNotSell and the rdp extra do not depend on the answer.
ads::AdRequest AdsManager::CreateAdRequest() {
    const bool consent = PlayerAcceptConcent() == 1;
    ads::MediationAdapters& a = Runtime().adapters();
    a.consentFlag.SetConsent(consent);
    a.consentFlag.AddMetadata("do_not_sell", "true");
    a.gdprPrivacyString.SetGdprConsent(consent);
    a.gdprPrivacyString.SetUsPrivacyString("1YNN");
    a.privacyFlags.SetHasUserConsent(consent);
    a.privacyFlags.SetDoNotSell(true);
    a.consentMetadata.SetMetadata("gdpr.consent", consent);
    a.consentMetadata.SetMetadata("privacy.consent", consent);
    ads::AdRequest request;
    request.AddExtra("rdp", "1");
    return request;
}

void AdsManager::HandleInitCompleteAction(const ads::InitializationStatus&) {
    // May arrive off the main thread: the loads wait for the network's main-thread runner.
    engine::Ref<AdsManager> self(this);
    network().RunOnMainThread([self] {
        // Checked at this point because the manager can be destroyed between the callback and the
        // main-thread run.
        AdsManager* m = self.get();
        if (!m) return;
        m->Info("Initialization complete");
        m->RequestAndLoadRewardedAd();
        m->RequestAndLoadRewardedInterstitialAd();
        m->ShowBanner();
        m->RequestAndLoadInterstitialAd();
    });
}

// ---------------------------------------------------------------- scenes, pause, analytics

void AdsManager::LoadNextScene(float delay) { CallLater("DeleyedForNextScane", delay); }

// Runs from the delayed call set up by LoadNextScene; the scene name is read only now, so a change
// during the delay counts.
void AdsManager::DeleyedForNextScane() {
    Info("comming to change scene ");
    engine().scenes().LoadScene(nextSceneName);
}

void AdsManager::ChangedActiveScene(engine::Scene&, engine::Scene&) {
    // Scene index 0 gets no banner, and one already on screen is not asked for again. The index
    // comes from the engine's active scene, not from the signal's arguments.
    if (IsBannerAdShowing || engine().scenes().activeScene().buildIndex == 0) return;
    Info("Loading_Banner_On_Scene_Load");
    ShowBanner();
}

// Counts returns to the app outside scene 0. Counted resumes take adcounter to 1 and 2; the third
// reaches 3 and sets it back to 0.
void AdsManager::OnApplicationPause(bool paused) {
    if (paused || engine().scenes().activeScene().buildIndex == 0) return;
    // A resume with showingAd set is not counted. The flag is cleared below, so it excuses a
    // single resume.
    if (!showingAd) {
        ++adcounter;
        Info("App resumed, count " + std::to_string(adcounter));
        if (adcounter >= 3) {
            adcounter = 0;
            Info("Third resume: time for an ad");
        }
    }
    showingAd = false;
}

void AdsManager::LogEvent(const std::string& Information) {
    ads::Analytics& analytics = Runtime().analytics();
    // unscaledTime keeps event times independent of timeScale. A failed write is reported, and the
    // event still goes to Info.
    if (!analytics.LogEvent(Information, engine().time.unscaledTime))
        Error("Analytics: could not write to " + analytics.file().string());
    Info("----------------------------Log:" + Information);
}

}  // namespace castaway
