#pragma once

#include <functional>
#include <memory>

#include "platform/ads/AdData.h"
#include "platform/engine/Signal.h"

namespace ads {

// A loaded full-screen ad. Its events arrive on the network's callback thread, which need
// not be the game's main thread (the engine's signals may be raised from any thread).
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    virtual AdFormat format() const = 0;
    // Loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;
    // Frees the ad; its events stop and it can no longer be shown.
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    engine::Signal<AdValue> paid;
    engine::Signal<> impressionRecorded;
    engine::Signal<> clicked;
    engine::Signal<> opened;
    engine::Signal<> closed;
    engine::Signal<AdError> failedToOpen;

protected:
    void ClearEvents() {
        paid.DisconnectAll();
        impressionRecorded.DisconnectAll();
        clicked.DisconnectAll();
        opened.DisconnectAll();
        closed.DisconnectAll();
        failedToOpen.DisconnectAll();
    }
};

class InterstitialAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::Interstitial; }
    virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::AppOpen; }
    virtual void Show() = 0;
};

// Shows with a callback that runs when the player has earned the reward.
class RewardedAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::Rewarded; }
    virtual void Show(std::function<void(Reward)> onEarned) = 0;
    virtual Reward GetRewardItem() const = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::RewardedInterstitial; }
    virtual void Show(std::function<void(Reward)> onEarned) = 0;
    virtual Reward GetRewardItem() const = 0;
};

// A banner drawn over the game until destroyed. Events as for full-screen ads.
class BannerView {
public:
    virtual ~BannerView() = default;
    BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual AdSize GetAdSize() const = 0;
    virtual AdPosition GetPosition() const = 0;
    virtual const std::string& unitId() const = 0;

    engine::Signal<> loaded;
    engine::Signal<AdError> loadFailed;
    engine::Signal<AdValue> paid;
    engine::Signal<> impressionRecorded;
    engine::Signal<> clicked;
    engine::Signal<> opened;
    engine::Signal<> closed;

protected:
    void ClearEvents() {
        loaded.DisconnectAll();
        loadFailed.DisconnectAll();
        paid.DisconnectAll();
        impressionRecorded.DisconnectAll();
        clicked.DisconnectAll();
        opened.DisconnectAll();
        closed.DisconnectAll();
    }
};

}  // namespace ads
