/*
 * Each public operation wraps its arguments in a lambda and puts it on the main-thread queue;
 * running the lambda there creates the matching routine, which calls Constants or AdsManager. The
 * operations are static and work through AdsRuntime, so they do not depend on the held component.
 */
#include "services/MainThreadHandleWork.h"

#include "platform/ads/AdsRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "services/AdsManager.h"
#include "shell/state/Constants.h"

namespace castaway {

namespace {
// Onto the game's main-thread queue, from whichever thread the network called back on. A thread
// of no game has no log to complain to: nothing listens, and the work is dropped.
void Queue(engine::DispatchQueue::RoutineWork task) {
    if (ads::AdsRuntime* rt = ads::AdsRuntime::Find()) rt->mainThread().PushRoutine(std::move(task));
}
}  // namespace

void MainThreadHandleWork::Reflect(engine::TypeBuilder<MainThreadHandleWork>&) {}

MainThreadHandleWork* MainThreadHandleWork::instance() {
    return engine::InstanceCache<MainThreadHandleWork>::Find();
}

void MainThreadHandleWork::Awake() { engine::InstanceCache<MainThreadHandleWork>::Hold(*this); }

void MainThreadHandleWork::OnDestroy() { engine::InstanceCache<MainThreadHandleWork>::Release(*this); }

void MainThreadHandleWork::GiveReward(std::string _rewardType, int _reward) {
    // The text is moved into the lambda, and RewardOnMain takes it by value, so the routine owns
    // its copy and does not rely on the caller or the lambda still being there.
    Queue([type = std::move(_rewardType), _reward] { return RewardOnMain(type, _reward); });
}

void MainThreadHandleWork::RewardedShowFailed(std::string _rewardType, int _reward, bool _userClosedAd) {
    Queue([type = std::move(_rewardType), _reward, _userClosedAd] {
        return RewardedShowFailOnMain(type, _reward, _userClosedAd);
    });
}

void MainThreadHandleWork::RequestSdkInterstitial() {
    Queue([] { return interstitialAdLoanMain(); });
}

void MainThreadHandleWork::RequestAndLoadSdkRewardedAd() {
    Queue([] { return RewardedLoadMain(); });
}

void MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd() {
    Queue([] { return RewardedInterstitialLoadMain(); });
}

engine::Routine MainThreadHandleWork::RewardOnMain(std::string rewardType, int reward) {
    Constants::RewardedAd(rewardType, reward);
    // The work is done before this wait. The co_await is also what makes the function a coroutine,
    // so it cannot simply be dropped; the same holds for the routines below.
    co_await engine::NextFrame{};
}

engine::Routine MainThreadHandleWork::RewardedShowFailOnMain(std::string rewardType, int reward,
                                                             bool userClosedAd) {
    Constants::RewardedAdFailedShow(rewardType, reward, userClosedAd);
    co_await engine::NextFrame{};
}

engine::Routine MainThreadHandleWork::interstitialAdLoanMain() {
    // The manager is looked up when the routine runs, not when the request was queued, so one that
    // has gone in between is not used. With no manager the request is dropped.
    if (AdsManager* m = AdsManager::Instance()) m->RequestAndLoadInterstitialAd();
    co_await engine::NextFrame{};
}

engine::Routine MainThreadHandleWork::RewardedLoadMain() {
    if (AdsManager* m = AdsManager::Instance()) m->RequestAndLoadRewardedAd();
    co_await engine::NextFrame{};
}

engine::Routine MainThreadHandleWork::RewardedInterstitialLoadMain() {
    if (AdsManager* m = AdsManager::Instance()) m->RequestAndLoadRewardedInterstitialAd();
    co_await engine::NextFrame{};
}

}  // namespace castaway
