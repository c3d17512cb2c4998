/*
 * Forwards a test panel's buttons to the ads service and the rating prompt, looking each up at
 * every press and logging a warning when it is absent. It also times scene switches: OnSceneSwitch
 * logs the clock before leaving, and Start logs it again when a component of this type starts in
 * the next scene.
 */
#include "shell/SampleScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"
#include "shell/state/AdsService.h"
#include "shell/state/RatingPrompt.h"

namespace castaway {

void SampleScript::Reflect(engine::TypeBuilder<SampleScript>& t) {
    t.Op("OnInterstitial", &SampleScript::OnInterstitial)
        .Op("OnRewarded", &SampleScript::OnRewarded)
        .Op("OnSceneSwitch", &SampleScript::OnSceneSwitch)
        .Op("OnRateUs", &SampleScript::OnRateUs);
}

void SampleScript::Start() { engine().log.Info("Next Scene Awake : " + SecondsSinceLaunch()); }

void SampleScript::OnInterstitial() {
    if (AdsService* ads = AdsService::Find(engine()))
        ads->ShowAds(false);
    else
        NoAdManager("an interstitial");
}

void SampleScript::OnRewarded() {
    if (AdsService* ads = AdsService::Find(engine()))
        ads->ShowRewardedAd("", 0);
    else
        NoAdManager("a rewarded ad");
}

void SampleScript::OnRateUs() {
    if (RatingPrompt* prompt = RatingPrompt::Find(engine()))
        prompt->CheckRateUS();
    else
        NoAdManager("the rating prompt");
}

void SampleScript::OnSceneSwitch(const std::string& sceneName) {
    // Taken before the ad is requested, so the ad's cost falls inside the measured span: 12.5 here
    // and 14 in the next Start mean 1.5 seconds.
    engine().log.Info("Time switching Scene : " + SecondsSinceLaunch());
    // Without an ad manager the switch still happens; only the ad is left out.
    if (AdsService* ads = AdsService::Find(engine()))
        ads->ShowAds(false);
    else
        NoAdManager("an interstitial");
    engine().scenes().LoadScene(sceneName);
}

void SampleScript::NoAdManager(std::string_view what) {
    engine().log.Warning("SampleScript: no ad manager is present to show " + std::string(what));
}

std::string SampleScript::SecondsSinceLaunch() const {
    // Uses unscaled time, so a changed time scale does not distort the difference between the two
    // log lines.
    return engine::FormatNumber(static_cast<float>(engine().time.unscaledTime));
}

}  // namespace castaway
