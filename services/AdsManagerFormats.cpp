// The ad formats of AdsManager: how each is loaded, what its events do, and the show and
// readiness operations the rest of the game calls.
#include <algorithm>
#include <cctype>

#include "platform/engine/Engine.h"
#include "services/AdsManager.h"
#include "services/GenericPopup.h"
#include "services/MainThreadHandleWork.h"

namespace castaway {

namespace {

// An empty string counts as blank too, because all_of over an empty range is true, so "" and "  "
// both send the callers to the test unit. The unsigned char parameter matters: std::isspace is
// undefined for the negative values a plain char can hold.
bool BlankAfterTrim(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Stores a newly loaded ad; one it replaces (two loads were under way) is freed first.
template <class Ad>
void Keep(std::shared_ptr<Ad>& field, const std::shared_ptr<Ad>& ad) {
    // The inequality test guards against storing the same ad twice, which would otherwise destroy
    // the very ad being kept.
    if (field && field != ad) field->Destroy();
    field = ad;
}

// Destroy is called explicitly because resetting one shared_ptr does not end an ad that others
// still hold. Afterwards the field is null, which the show and readiness checks read as "no ad";
// an empty field is left alone.
template <class Ad>
void Drop(std::shared_ptr<Ad>& field) {
    if (!field) return;
    field->Destroy();
    field.reset();
}

// Narrowing to float is acceptable because the result only goes into log lines; the amount given
// to the player comes from the RewardSlot.
std::string Amount(double amount) { return engine::FormatNumber(static_cast<float>(amount)); }

}  // namespace

// ---------------------------------------------------------------- unit ids

std::string AdsManager::InterstitialUnit() const {
    return InterstitialID.empty() ? testInterstitialID : InterstitialID;
}

std::string AdsManager::RewardedUnit() const {
    return RewardedVideoID.empty() ? testRewardedVideoID : RewardedVideoID;
}

std::string AdsManager::BannerUnit() const { return BannerID.empty() ? testBannerID : BannerID; }

// An empty optional means the format is switched off, which differs from a missing id: with the
// switch on, an id of "" or "  " still yields the test unit. Check the result before dereferencing
// it.
std::optional<std::string> AdsManager::RewardedInterstitialUnit() const {
    if (!useRewardedInter) return std::nullopt;
    return BlankAfterTrim(RewardedInterID) ? testRewardedInterID : RewardedInterID;
}

std::optional<std::string> AdsManager::AppOpenUnit() const {
    if (!UseAppOpenAd) return std::nullopt;
    return BlankAfterTrim(AppOpenAdID) ? testAppOpenAdID : AppOpenAdID;
}

// ---------------------------------------------------------------- interstitial

void AdsManager::RequestAndLoadInterstitialAd() {
    // This check precedes the Drop below, so a refused request leaves the held ad in place.
    if (!MayRequestAds("interstitial")) return;
    Info("simple Interstitial load request id : " + InterstitialID);
    // The held ad goes before the new load starts. Until the completion stores another, the field
    // is null and ShowAds takes its miss branch.
    Drop(interstitialAd);
    // The completion can outlive the manager, so it captures a Ref and tests it instead of
    // capturing this.
    engine::Ref<AdsManager> self(this);
    network().LoadInterstitial(
        InterstitialUnit(), ads::AdRequest{},
        [self](const std::shared_ptr<ads::InterstitialAd>& ad, const std::optional<ads::AdError>& error) {
            AdsManager* m = self.get();
            if (!m) {
                // With no manager left, no field would ever free the delivered ad, so it is
                // destroyed here.
                if (ad) ad->Destroy();
                return;
            }
            // A failed load is not retried here; the next ShowAds that finds no ad starts another
            // one.
            if (error) return m->Info("Interstitial ad failed to load with error: " + error->GetMessage());
            if (!ad) return m->Info("Interstitial ad failed to load.");
            m->Info("Interstitial ad loaded.");
            // If two loads overlap, the second completion destroys the first one's ad here, and
            // RegisterEventHandlers then swaps the connections over to the new ad.
            Keep(m->interstitialAd, ad);
            m->RegisterEventHandlers(ad);
        });
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<ads::InterstitialAd>& ad) {
    engine::Ref<AdsManager> self(this);
    interstitialEvents_.clear();
    // The value is logged in micros, millionths of the currency unit, so 1500000 stands for 1.5.
    interstitialEvents_.push_back(ad->paid.Connect([self](const ads::AdValue& value) {
        if (self)
            self->Info("Interstitial ad paid " + std::to_string(value.valueMicros) + " " +
                       value.currencyCode + ".");
    }));
    interstitialEvents_.push_back(ad->impressionRecorded.Connect([self] {
        if (self) self->Info("Interstitial ad recorded an impression.");
    }));
    interstitialEvents_.push_back(ad->clicked.Connect([self] {
        if (self) self->Info("Interstitial ad was clicked.");
    }));
    interstitialEvents_.push_back(ad->opened.Connect([self] {
        if (self) self->Info("Interstitial ad full screen content opened.");
    }));
    interstitialEvents_.push_back(ad->closed.Connect([self] {
        // The next ad is requested through a static call outside the self test, so the request
        // does not depend on the manager still being there.
        MainThreadHandleWork::RequestSdkInterstitial();
        if (self) self->Info("Interstitial ad full screen content closed.");
    }));
    interstitialEvents_.push_back(ad->failedToOpen.Connect([self](const ads::AdError& error) {
        // A failed opening asks for the next ad just as a close does, so either end of a show
        // leads to a new request.
        MainThreadHandleWork::RequestSdkInterstitial();
        if (self)
            self->Error("Interstitial ad failed to open full screen content with error : " +
                        error.ToString());
    }));
}

// Shows the held interstitial if it is ready. Otherwise this call shows nothing: it starts a load
// and records the miss, and the ad that arrives later is only stored, waiting for the next call.
void AdsManager::ShowAds(bool /*showDelayPopup: every caller passes false and it selects nothing*/) {
    if (interstitialAd && interstitialAd->CanShowAd()) {
        Info("Showing interstitial ad.");
        // Raised before Show, so whatever Show triggers already sees the flag set.
        showingAd = true;
        interstitialAd->Show();
        return;
    }
    Info("Interstitial ad is not ready yet.");
    RequestAndLoadInterstitialAd();
    LogEvent("Add_Miss_Interstitial");
}

// ---------------------------------------------------------------- rewarded

void AdsManager::RequestAndLoadRewardedAd() {
    if (!MayRequestAds("rewarded")) return;
    Info("simple RewardedAd load request id : " + RewardedVideoID);
    Info("Loading the rewarded ad.");
    Drop(rewardedAd);
    engine::Ref<AdsManager> self(this);
    network().LoadRewarded(
        RewardedUnit(), ads::AdRequest{},
        [self](const std::shared_ptr<ads::RewardedAd>& ad, const std::optional<ads::AdError>& error) {
            AdsManager* m = self.get();
            if (!m) {
                if (ad) ad->Destroy();
                return;
            }
            // Both failure shapes end here, and the conditional keeps error from being
            // dereferenced when neither an ad nor an error was delivered.
            if (error || !ad)
                return m->Error("Rewarded ad failed to load an ad with error : " +
                                (error ? error->ToString() : std::string("no ad and no error")));
            m->Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
            Keep(m->rewardedAd, ad);
            m->RegisterEventHandlers(ad);
        });
}

// These handlers are attached when the ad loads, before the show request that will use it is
// known. They therefore hold the shared slot and read it when the event fires: an ad loaded first
// and then shown with ShowRewardedAd("coins", 50) reports "coins" and 50 if it fails to open.
void AdsManager::RegisterEventHandlers(const std::shared_ptr<ads::RewardedAd>& ad) {
    engine::Ref<AdsManager> self(this);
    std::shared_ptr<RewardSlot> slot = Slot();
    rewardedEvents_.clear();
    rewardedEvents_.push_back(ad->closed.Connect([self] {
        MainThreadHandleWork::RequestAndLoadSdkRewardedAd();
        if (self) self->Info("Rewarded ad full screen content closed.");
    }));
    rewardedEvents_.push_back(ad->failedToOpen.Connect([self, slot](const ads::AdError& error) {
        if (self)
            self->Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
        MainThreadHandleWork::RequestAndLoadSdkRewardedAd();
        auto [type, amount] = slot->Get();
        MainThreadHandleWork::RewardedShowFailed(type, amount, false);
    }));
}

// True means a show was started, not that a reward was earned; that is reported later through
// GiveReward, or RewardedShowFailed if the ad cannot open. The rewarded ad is preferred, a ready
// rewarded interstitial stands in for it, and with neither the player gets a popup and the result
// is false.
bool AdsManager::ShowRewardedAd(std::string _rewardType, int _reward) {
    // The slot must be filled before Show, because the callbacks read it. It holds one reward, so
    // a later request replaces it, even a request that finds no ad.
    Slot()->Set(std::move(_rewardType), _reward);
    engine::Ref<AdsManager> self(this);
    std::shared_ptr<RewardSlot> slot = Slot();
    if (rewardedAd && rewardedAd->CanShowAd()) {
        showingAd = true;
        Info(" Trying showing rewarded video");
        rewardedAd->Show([self, slot](const ads::Reward& reward) {
            if (self)
                self->Info("Rewarded ad granted a reward: " + Amount(reward.amount) + " " + reward.type);
            // The player gets what the game asked for, not what the network reports. If the
            // network says 1 and the request was for 50, GiveReward receives 50.
            auto [type, amount] = slot->Get();
            MainThreadHandleWork::GiveReward(type, amount);
        });
        return true;
    }
    if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) {
        showingAd = true;
        Info(" Trying showing rewarded interstitial");
        rewardedInterstitialAd->Show([self, slot](const ads::Reward& reward) {
            if (self) self->Info("Rewarded interstitial ad rewarded : " + Amount(reward.amount));
            auto [type, amount] = slot->Get();
            MainThreadHandleWork::GiveReward(type, amount);
        });
        RequestAndLoadRewardedAd();
        return true;
    }
    // Neither format is ready here, so both are requested. With useRewardedInter off, the second
    // call sends nothing to the network.
    RequestAndLoadRewardedAd();
    RequestAndLoadRewardedInterstitialAd();
    if (GenericPopup* popup = GenericPopup::instance())
        popup->ShowPopup("popup", "NETWORK ERROR", "Ad not avaible, try again later.", false);
    else
        Error("No popup registry is present to show \"NETWORK ERROR\"");
    LogEvent("Add_Miss_Rewarded");
    return false;
}

// Tells whether ShowRewardedAd would find something to show, so a ready rewarded interstitial
// counts as well. With requestAd false it is a pure query; with true it also starts loads and,
// when nothing is ready, logs the miss.
bool AdsManager::IsRewardedAd(bool requestAd) {
    if (rewardedAd && rewardedAd->CanShowAd()) return true;
    if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) {
        if (requestAd) RequestAndLoadRewardedAd();
        return true;
    }
    if (requestAd) {
        RequestAndLoadRewardedAd();
        RequestAndLoadRewardedInterstitialAd();
        LogEvent("Add_Miss_IsRewarded_Method");
    }
    return false;
}

// ---------------------------------------------------------------- rewarded interstitial

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
    if (!MayRequestAds("rewarded interstitial")) return;
    if (rewardedInterstitialAd) {
        // Unlike the interstitial and rewarded loads, this one keeps an ad that can still be shown
        // and skips the request. Only an ad that is no longer showable is dropped.
        if (rewardedInterstitialAd->CanShowAd()) return Info("Already have ad returning");
        Drop(rewardedInterstitialAd);
    }
    std::optional<std::string> unit = RewardedInterstitialUnit();
    // The dereference of unit below relies on this return.
    if (!unit)
        return Error("Rewarded Interstitials are disabled, ask from lead if need to enable them or not");
    engine::Ref<AdsManager> self(this);
    network().LoadRewardedInterstitial(
        *unit, CreateAdRequest(),
        [self](const std::shared_ptr<ads::RewardedInterstitialAd>& ad,
               const std::optional<ads::AdError>& error) {
            AdsManager* m = self.get();
            if (!m) {
                if (ad) ad->Destroy();
                return;
            }
            if (error)
                return m->Error("Rewarded interstitial ad failed to load an ad with error : " +
                                error->ToString());
            if (!ad)
                return m->Error(
                    "Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
            m->Info("Rewarded interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
            Keep(m->rewardedInterstitialAd, ad);
            m->RegisterEventHandlers(ad);
        });
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<ads::RewardedInterstitialAd>& ad) {
    engine::Ref<AdsManager> self(this);
    std::shared_ptr<RewardSlot> slot = Slot();
    rewardedInterstitialEvents_.clear();
    rewardedInterstitialEvents_.push_back(ad->opened.Connect([self] {
        if (self) self->Info("Rewarded interstitial ad full screen content opened.");
    }));
    rewardedInterstitialEvents_.push_back(ad->closed.Connect([self] {
        if (!self) return;
        self->Info("Rewarded interstitial ad full screen content closed.");
        // The ad just shown is still in the field at this point. The load call drops it if it can
        // no longer be shown, then requests the next one.
        self->RequestAndLoadRewardedInterstitialAd();
    }));
    rewardedInterstitialEvents_.push_back(ad->failedToOpen.Connect([self, slot](const ads::AdError& error) {
        if (self)
            self->Error("Rewarded interstitial ad failed to open full screen content with error : " +
                        error.ToString());
        MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
        auto [type, amount] = slot->Get();
        MainThreadHandleWork::RewardedShowFailed(type, amount, false);
    }));
}

// Takes no reward of its own: it pays whatever the slot holds from the latest ShowRewardedAd.
void AdsManager::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) return Info("Rewarded interstitial ad is not ready yet.");
    showingAd = true;
    engine::Ref<AdsManager> self(this);
    std::shared_ptr<RewardSlot> slot = Slot();
    rewardedInterstitialAd->Show([self, slot](const ads::Reward& reward) {
        // Captures reward by value, since the callback's reference parameter may be gone by the
        // time the main thread runs this.
        auto onMain = [self, slot, reward] {
            if (self)
                self->Info("Rewarded interstitial ad rewarded on the main thread : " + Amount(reward.amount));
            auto [type, amount] = slot->Get();
            MainThreadHandleWork::GiveReward(type, amount);
            MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
        };
        // The route to the main thread goes through the manager's network, so without a manager
        // the work runs directly; what remains of it uses only the slot and static calls.
        if (self)
            self->network().RunOnMainThread(onMain);
        else
            onMain();
    });
}

// ---------------------------------------------------------------- banner

void AdsManager::ShowBanner() { RequestBannerAd(); }

void AdsManager::RequestBannerAd() {
    if (!MayRequestAds("banner")) return;
    Info("loading banner normal");
    Info("banner normal load request called  " + BannerID);
    std::string unit = BannerUnit();
    // One banner view exists at a time: the old one is destroyed before its successor is created.
    Drop(bannerView);
    // Overwrites the size from the scene data, so the view created here always uses the full-width
    // adaptive size for landscape.
    bannerAdSize =
        network().AnchoredAdaptiveBannerSize(ads::ScreenOrientation::LandscapeLeft, ads::AdSize::FullWidth);
    bannerView = network().CreateBanner(unit, bannerAdSize, bannerPosition);
    engine::Ref<AdsManager> self(this);
    bannerEvents_.clear();
    bannerEvents_.push_back(bannerView->loaded.Connect([self] {
        if (self) self->OnBannerAdLoaded();
    }));
    bannerEvents_.push_back(bannerView->loadFailed.Connect([self](const ads::AdError& error) {
        if (self) self->OnBannerAdFailedToLoad(error);
    }));
    bannerEvents_.push_back(bannerView->opened.Connect([self] {
        if (self) self->OnBannerAdOpening();
    }));
    bannerEvents_.push_back(bannerView->closed.Connect([self] {
        if (self) self->OnBannerAdClosed();
    }));
    // Loading comes last, once the handlers are connected, so that no result can arrive unheard.
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::OnBannerAdLoaded() {
    // A finished load raises the flag, not the request, so it keeps its earlier value while a load
    // is under way.
    IsBannerAdShowing = true;
    Info("Banner view loaded an ad.");
}

void AdsManager::OnBannerAdFailedToLoad(const ads::AdError& error) {
    IsBannerAdShowing = false;
    Info("Banner view failed to load an ad with error : " + error.GetMessage());
}

void AdsManager::OnBannerAdOpening() { Info("Banner view full screen content opened."); }

void AdsManager::OnBannerAdClosed() {
    IsBannerAdShowing = false;
    Info("Banner view full screen content closed.");
}

void AdsManager::HideBanner() {
    // The view stays in its field and the flag keeps its value, so scene changes leave it hidden.
    if (bannerView) bannerView->Destroy();
}

void AdsManager::HideBanner_Simple() { HideBanner(); }

// ---------------------------------------------------------------- app open

void AdsManager::LoadOpenAppAd(bool showWhenLoad) {
    if (!MayRequestAds("app-open")) return;
    Info("Simple open ads load called " + AppOpenAdID);
    std::optional<std::string> unit = AppOpenUnit();
    if (!unit) return Error("Open App Ad are disabled, ask from lead if need to enable them or not");
    // The held ad is not dropped before this load. It stays available until Keep replaces it, and
    // a failed load leaves it untouched.
    engine::Ref<AdsManager> self(this);
    network().LoadAppOpen(*unit, ads::AdRequest{},
                          [self, showWhenLoad](const std::shared_ptr<ads::AppOpenAd>& ad,
                                               const std::optional<ads::AdError>& error) {
                              AdsManager* m = self.get();
                              // One exit serves a missing manager, an error and a missing ad; an
                              // ad delivered in any of these cases is destroyed because nothing
                              // will own it.
                              if (!m || error || !ad) {
                                  if (ad) ad->Destroy();
                                  return;
                              }
                              Keep(m->appOpenad, ad);
                              m->RegisterEventHandlers(ad);
                              // The show waits in a routine: routines belong to the main thread.
                              if (showWhenLoad)
                                  m->network().RunOnMainThread([self] {
                                      if (self) self->ShowOpenApp(0, true);
                                  });
                          });
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<ads::AppOpenAd>& ad) {
    engine::Ref<AdsManager> self(this);
    appOpenEvents_.clear();
    appOpenEvents_.push_back(ad->opened.Connect([self] {
        if (!self) return;
        self->Info("App open ad full screen content opened.");
        self->isAppOpenAdShowing = true;
    }));
    appOpenEvents_.push_back(ad->closed.Connect([self] {
        if (!self) return;
        self->Info("App open ad full screen content closed.");
        // The spent ad must leave the field before the reload, because LoadOpenAppAd does not
        // clear it and DelayAdsDisplayer takes a non-null field as an ad to show.
        Drop(self->appOpenad);
        self->isAppOpenAdShowing = false;
        self->LoadOpenAppAd(false);
    }));
    appOpenEvents_.push_back(ad->failedToOpen.Connect([self](const ads::AdError& error) {
        if (!self) return;
        self->Error("App open ad failed to open full screen content with error : " + error.ToString());
        // An ad that failed to open is removed for the same reason, so it is not offered again.
        Drop(self->appOpenad);
        self->LoadOpenAppAd(false);
    }));
}

void AdsManager::ShowOpenApp(float TimeDelay, bool LoadAd) {
    Info("showing open app called");
    // Returns at once; the wait and the show happen in the routine.
    StartRoutine(ShowOpenAppAfter(TimeDelay, LoadAd), "ShowOpenApp");
}

engine::Routine AdsManager::ShowOpenAppAfter(float delay, bool loadAd) {
    co_await engine::Wait{delay};
    // Readiness is tested after the wait, as the ad may have arrived or gone during the delay.
    if (appOpenad && appOpenad->CanShowAd()) {
        Info("showing Normal open app ");
        showingAd = true;
        appOpenad->Show();
    } else if (loadAd) {
        // Passing false means the late ad is stored for a later call. True would lead back into
        // ShowOpenApp as soon as it loaded.
        LoadOpenAppAd(false);
        LogEvent("Add_Miss_OpenApp");
    }
}

}  // namespace castaway
