/*
 * Runs a countdown popup and then gives the screen to an interstitial or app-open ad held by
 * AdsManager. The typed and the numbered request both end in one routine, which keeps its count in
 * the component's counter field and looks up the manager only when the count is over. It loads
 * nothing: without an ad, the popup simply closes.
 */
#include "services/DelayAdsDisplayer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "services/AdsManager.h"

namespace castaway {

void DelayAdsDisplayer::Reflect(engine::TypeBuilder<DelayAdsDisplayer>& t) {
    t.Field("popup", &DelayAdsDisplayer::popup)
        .Field("counterText", &DelayAdsDisplayer::counterText)
        .Field("counter", &DelayAdsDisplayer::counter)
        .Op("ShowDelayAd", &DelayAdsDisplayer::ShowDelayAdByIndex);
}

DelayAdsDisplayer* DelayAdsDisplayer::instance() { return engine::InstanceCache<DelayAdsDisplayer>::Find(); }

void DelayAdsDisplayer::Awake() {
    // Loading the first scene again brings another one: the first one stays.
    if (!engine::InstanceCache<DelayAdsDisplayer>::KeepFirst(*this)) engine().Destroy(owner());
}

void DelayAdsDisplayer::OnDestroy() { engine::InstanceCache<DelayAdsDisplayer>::Release(*this); }

void DelayAdsDisplayer::ShowDelayAd(AdType adType, float Delay, bool /*flag*/) {
    StartRoutine(showDelayed(adType, Delay), "showDelayed");
}

void DelayAdsDisplayer::ShowDelayAdByIndex(int adType, float Delay, bool flag) {
    // Checked before the cast, since another value would run the whole countdown and then match
    // neither ad branch.
    if (adType != 0 && adType != 1) {
        engine().log.Error("DelayAdsDisplayer: ad type " + std::to_string(adType) +
                           " is neither 0 (interstitial) nor 1 (app-open)");
        return;
    }
    ShowDelayAd(static_cast<AdType>(adType), Delay, flag);
}

engine::Routine DelayAdsDisplayer::showDelayed(AdType adType, float delay) {
    if (popup) popup->SwitchOn(true);
    counter = delay;
    // Zero is shown too: a delay of 3 displays 3, 2, 1, 0 and takes four waits, while a negative
    // delay skips the loop.
    while (counter >= 0) {
        if (counterText) counterText->text = engine::FormatNumber(counter);
        co_await sec1;
        counter -= 1;
    }
    if (popup) popup->SwitchOn(false);
    AdsManager* ads = AdsManager::Instance(engine());
    if (!ads) co_return;
    // The screen goes to the ad only when there is one to show.
    if (adType == AdType::openApp && ads->appOpenad) {
        ads->showingAd = true;
        ads->appOpenad->Show();
    } else if (adType == AdType::interstitial && ads->interstitialAd) {
        ads->showingAd = true;
        ads->interstitialAd->Show();
    }
}

}  // namespace castaway
