#pragma once

#include <functional>
#include <string>

namespace castaway {

// What the shell asks of the ad manager, filled by the ad manager when it starts (and
// cleared when it goes). An unset hook means there is no ad manager to ask, and the
// caller goes on without the ad.
struct AdsHooks {
    std::function<void(bool)> ShowAds;                     // interstitial if ready, else a reload
    std::function<void()> MarkShowingAd;                   // the next resume comes back from outside
    std::function<void(std::string, int)> ShowRewardedAd;  // reward type, reward amount
    std::function<void()> CheckRateUS;                     // let the rating prompt count one event

    // The hooks of the running game (class-wide state, so every engine starts without them).
    static AdsHooks& Current();
    // True once the ad manager has filled its hooks.
    static bool Present();
};

}  // namespace castaway
