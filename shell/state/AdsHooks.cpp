/*
 * Keeps both hook sets in the current engine's statics.
 */
#include "shell/state/AdsHooks.h"

#include "platform/engine/Engine.h"

namespace castaway {

AdsHooks& AdsHooks::Current() { return engine::Engine::Current().Statics<AdsHooks>(); }

bool AdsHooks::Present() {
    const AdsHooks& h = Current();
    // One of these three is enough; the other hooks do not count.
    return h.ShowAds || h.MarkShowingAd || h.ShowRewardedAd;
}

RewardHooks& RewardHooks::Current() { return engine::Engine::Current().Statics<RewardHooks>(); }

}  // namespace castaway
