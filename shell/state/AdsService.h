#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/InstanceCache.h"

namespace castaway {

// What the game folders ask of the ad manager: declared here, where they all meet, and
// implemented by the services' AdsManager, which holds itself as the game's one when it starts
// and lets go when it goes. Without one the caller goes on without the ad.
class AdsService : public engine::Component {
public:
    virtual void ShowAds(bool showDelayPopup) = 0;  // an interstitial if ready, else a reload
    virtual void MarkShowingAd() = 0;               // the next resume comes back from outside
    virtual bool ShowRewardedAd(std::string _rewardType, int _reward) = 0;
    virtual bool IsRewardedAd(bool requestAd) = 0;  // is a rewarded ad ready (and reload if asked)
    virtual void LogEvent(const std::string& Information) = 0;  // an analytics event by name

    // The started ad manager; null when there is none.
    static AdsService* Find(engine::Engine& engine) {
        return engine::InstanceCache<AdsService>::Find(engine);
    }
};

}  // namespace castaway
