#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdData.h"
#include "platform/ads/FullScreenAd.h"

namespace ads {

// A load completion: an ad, or an error (a network may, rarely, report neither).
template <class Ad>
using LoadCompletion = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

// The ad network as the game uses it. Completions and ad events may arrive on a thread of
// the network's own; game state must only be touched through RunOnMainThread or the game's
// main-thread dispatcher.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual RequestConfiguration GetRequestConfiguration() const = 0;
    // Pause the app while a full-screen ad covers it.
    virtual void SetAppPauseWhileShowing(bool pause) = 0;
    virtual bool appPauseWhileShowing() const = 0;

    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCompletion<InterstitialAd> done) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              LoadCompletion<RewardedAd> done) = 0;
    virtual void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                          LoadCompletion<RewardedInterstitialAd> done) = 0;
    virtual void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                             LoadCompletion<AppOpenAd> done) = 0;

    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    // The anchored adaptive banner size for that orientation; width AdSize::FullWidth means
    // the whole screen width.
    virtual AdSize AnchoredAdaptiveBannerSize(ScreenOrientation orientation, int width) = 0;

    // The network's own main-thread runner: `task` runs on the main thread at the next frame,
    // through the game's main-thread dispatcher.
    virtual void RunOnMainThread(std::function<void()> task) = 0;

    // --- driven by the game's main thread each frame ---
    // The game's clock (unscaled seconds since launch): a network that simulates time fires
    // what is due. Callbacks still arrive on the network's own thread.
    virtual void OnFrame(double seconds) = 0;

    // True while a full-screen ad (interstitial, rewarded, app-open) covers the screen. Main thread.
    virtual bool FullScreenAdOnScreen() const = 0;
    // A line for front-ends while an ad covers the screen or a banner shows; empty otherwise.
    virtual std::string DescribeScreen() const = 0;
};

}  // namespace ads
