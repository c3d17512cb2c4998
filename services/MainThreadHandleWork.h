#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Bridges the ad network's callback thread and the game: each operation queues a short
// routine on the main-thread dispatcher and returns at once; the routine does the game's
// side during a following frame, on the main thread. Every queued routine carries its own
// copy of the reward it reports, so rewards raised one after another arrive each intact and
// in order. The operations are safe from any thread of the game.
class MainThreadHandleWork : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MainThreadHandleWork";
    static void Reflect(engine::TypeBuilder<MainThreadHandleWork>& t);

    // The component of the running game, set when it is created (nothing needs it).
    static MainThreadHandleWork* instance();

    void Awake() override;
    void OnDestroy() override;

    static void GiveReward(std::string _rewardType, int _reward);
    static void RewardedShowFailed(std::string _rewardType, int _reward, bool _userClosedAd);
    static void RequestSdkInterstitial();
    static void RequestAndLoadSdkRewardedAd();
    static void RequestAndLoadRewardedInterstitialAd();

private:
    static engine::Routine RewardOnMain(std::string rewardType, int reward);
    static engine::Routine RewardedShowFailOnMain(std::string rewardType, int reward, bool userClosedAd);
    static engine::Routine interstitialAdLoanMain();
    static engine::Routine RewardedLoadMain();
    static engine::Routine RewardedInterstitialLoadMain();
};

}  // namespace castaway
