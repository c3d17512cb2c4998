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
    std::function<bool(bool)> IsRewardedAd;                // is a rewarded ad ready (and reload if asked)
    std::function<void(std::string)> LogEvent;             // analytics event by name
    std::function<void()> CheckRateUS;                     // let the rating prompt count one event

    // Which ad manager filled the hooks, so that a second one going away leaves the first's.
    const void* owner = nullptr;

    // The hooks of the running game (class-wide state, so every engine starts without them).
    static AdsHooks& Current();
    // True once the ad manager has filled its hooks.
    static bool Present();
};

// What a reward or a failed rewarded show does to the game, filled by the components that own
// those effects while they exist: the death handler revives, the popup registry shows "Oops".
struct RewardHooks {
    std::function<void()> Revive;  // end the continue offer and respawn the player
    // A named popup with heading and text; false when there is no such panel.
    std::function<bool(const std::string& name, const std::string& heading, const std::string& description,
                       bool autoHide)>
        ShowPopup;

    static RewardHooks& Current();
};

}  // namespace castaway
