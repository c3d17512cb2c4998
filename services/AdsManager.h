#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Widgets.h"
#include "shell/state/AdsService.h"

namespace engine {
class Scene;
}

namespace ads {
class AdsRuntime;
}

namespace castaway {

// The one object between the game and the ad network and analytics. It lives in the first
// scene and survives every later load: it asks for age and consent once, sets the network up
// with the signals those answers give, hands over to the next scene, keeps one ad of each
// format ready, and is the single way in for analytics events.
//
// The network's completions and events arrive on its own thread. The handlers below touch only
// this manager's fields and start loads (the network fires them while the main thread waits for
// it, so they never run beside game code); everything else goes to the main thread through the
// dispatcher or the network's main-thread runner.
class AdsManager : public AdsService {
public:
    static constexpr std::string_view TypeName = "AdsManager";
    static void Reflect(engine::TypeBuilder<AdsManager>& t);

    // --- scene data (or the settings file named by `settings`) ---
    std::string settings;  // a file under content/config (without ".json") whose values replace these
    bool showLogs = true;
    std::string AppId;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedVideoID;
    ads::AdPosition bannerPosition = ads::AdPosition::Bottom;
    ads::AdSize bannerAdSize = ads::AdSize::SmartBanner();
    bool useRewardedInter = false;
    std::string RewardedInterID;
    bool UseAppOpenAd = false;
    std::string AppOpenAdID;
    ads::ScreenOrientation AppOpenPlacement = ads::ScreenOrientation::LandscapeLeft;
    std::string moreGamesLink;
    std::string PrivacyPolicyLink;
    engine::Ref<engine::Text> AgeValue;
    engine::Ref<engine::Slider> AgeSlider;
    engine::Ref<engine::Object> adsConsentPopup;
    engine::Ref<engine::Object> AgeConsent;
    // The consent question inside the popup: shown only after a confirmed age of kAdultAge or more.
    engine::Ref<engine::Object> consentQuestion;
    std::string nextSceneName = "LoadNextScene";
    float timeToLoadNextScene = 3;
    // The network's published test units, used where an id is left empty.
    std::string testBannerID = "test/banner";
    std::string testInterstitialID = "test/interstitial";
    std::string testRewardedVideoID = "test/rewarded";
    std::string testRewardedInterID = "test/rewarded-interstitial";
    std::string testAppOpenAdID = "test/app-open";
    // Test devices the request configuration names (the emulator and this device id) when on.
    bool useTestDevices = false;
    std::string testDeviceId;

    // --- state ---
    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::InterstitialAd> interstitialAd;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<ads::AppOpenAd> appOpenad;
    // What the manager listens to on each format's current ad; replaced with the ad.
    std::vector<engine::Connection> interstitialEvents_, rewardedEvents_, rewardedInterstitialEvents_,
        bannerEvents_, appOpenEvents_;
    bool IsBannerAdShowing = false;
    bool isAppOpenAdShowing = false;
    int adcounter = 0;
    bool showingAd = false;

    AdsManager() = default;
    AdsManager(const AdsManager&) = delete;  // one per game: it owns the network's ads

    // The cached manager, else the first live one in the loaded scenes (cached), else null.
    static AdsManager* Instance();
    static AdsManager* Instance(engine::Engine& engine);
    // Reward of the latest rewarded show request (class-wide; safe from any thread).
    static std::string rewardType();
    static int rewardAmount();

    int PlayerAcceptConcent() const;
    void SetPlayerAcceptConcent(int value);
    int PlayerAge() const;
    void SetPlayerAge(int value);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // --- start-up and consent ---
    void InitAdsManager();
    void AwakeAdsmanager() { InitAdsManager(); }
    void InitAdsSdk();
    void SetRequestConfiguration();
    ads::AdRequest CreateAdRequest();
    void HandleInitCompleteAction(const ads::InitializationStatus& status);
    void SetConsent(bool Value);
    void CheckAge();
    void OnAgeChange();
    void OnPrivacyPolicy();
    void LoadNextScene(float delay);
    void DeleyedForNextScane();
    void ChangedActiveScene(engine::Scene& previous, engine::Scene& next);
    void LogEvent(const std::string& Information) override;

    // --- formats ---
    void RequestAndLoadInterstitialAd();
    void ShowAds(bool showDelayPopup) override;
    void MarkShowingAd() override { showingAd = true; }
    void RequestAndLoadRewardedAd();
    bool ShowRewardedAd(std::string _rewardType, int _reward) override;
    bool IsRewardedAd(bool requestAd) override;
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void ShowBanner();
    void RequestBannerAd();
    void HideBanner();
    void HideBanner_Simple();
    void LoadOpenAppAd(bool showWhenLoad);
    void ShowOpenApp(float TimeDelay, bool LoadAd);

    void RegisterEventHandlers(const std::shared_ptr<ads::InterstitialAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<ads::RewardedAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<ads::RewardedInterstitialAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<ads::AppOpenAd>& ad);
    void OnBannerAdLoaded();
    void OnBannerAdFailedToLoad(const ads::AdError& error);
    void OnBannerAdOpening();
    void OnBannerAdClosed();

    // The unit id each format's load uses, from the configured id and the test unit.
    std::string InterstitialUnit() const;
    std::string RewardedUnit() const;
    std::string BannerUnit() const;
    std::optional<std::string> RewardedInterstitialUnit() const;  // none when switched off
    std::optional<std::string> AppOpenUnit() const;

    ads::AdNetwork& network();

    static constexpr float kAnswerDelay = 1;  // seconds from an answer to the scene change
    static constexpr int kAdultAge = 16;      // from this age on the consent question is asked
    static constexpr int kChildAge = 13;      // below it requests are child-directed

private:
    // The reward of the latest show request, shared with the callbacks that report it.
    struct RewardSlot {
        mutable std::mutex mutex;
        std::string type;
        int amount = 0;
        void Set(std::string t, int a) {
            std::lock_guard lock(mutex);
            type = std::move(t);
            amount = a;
        }
        std::pair<std::string, int> Get() const {
            std::lock_guard lock(mutex);
            return {type, amount};
        }
    };
    struct Statics {
        std::shared_ptr<RewardSlot> reward = std::make_shared<RewardSlot>();
    };

    ads::AdsRuntime& Runtime();
    const std::shared_ptr<RewardSlot>& Slot();
    void ApplySettingsFile();
    void FillHooks();
    void ClearHooks();
    bool AnswerAlreadyTaken(std::string_view what);
    // No request of any format goes to the network before a consent answer is stored.
    bool MayRequestAds(std::string_view format);
    void StartAfterAnswer();
    engine::Routine ShowOpenAppAfter(float delay, bool loadAd);
    void Info(const std::string& text);
    void Error(const std::string& text);

    ads::AdsRuntime* runtime_ = nullptr;
    std::shared_ptr<RewardSlot> reward_;
    engine::Connection sceneChangedSubscription_;
    bool answered_ = false;           // an answer (or a stored one) has started the network this run
    bool adultAgeConfirmed_ = false;  // the age step said kAdultAge or more: the question may be answered
};

}  // namespace castaway
