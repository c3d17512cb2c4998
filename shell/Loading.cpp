/*
 * Shows the loading panel, waits out a delay, starts an asynchronous scene load and displays its
 * progress until it is done. Both LoadLevel forms switch the owner on and start a routine that
 * stores the load operation in `a`. Update does nothing until `a` is set, then reads the progress
 * from it on each call and finally destroys the owner.
 */
#include "shell/Loading.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"
#include "shell/state/AdsService.h"

namespace castaway {

void Loading::Reflect(engine::TypeBuilder<Loading>& t) {
    // The build-index form first: the console passes every argument as text, and "1" must
    // reach the index form while "island-1" falls through to the name form.
    t.Field("loadingBar", &Loading::loadingBar)
        .Field("LoadingCounter", &Loading::LoadingCounter)
        .Op("LoadLevel", static_cast<void (Loading::*)(int, float)>(&Loading::LoadLevel))
        .Op("LoadLevel", static_cast<void (Loading::*)(std::string, float)>(&Loading::LoadLevel));
}

void Loading::LoadLevel(std::string sceneName, float delay) {
    owner()->SwitchOn(true);
    StartRoutine(LoadAsyncScene(std::move(sceneName), delay), "LoadAsyncScene");
}

void Loading::LoadLevel(int buildIndex, float delay) {
    owner()->SwitchOn(true);
    StartRoutine(LoadAsyncScene(buildIndex, delay), "LoadAsyncScene");
}

engine::Routine Loading::LoadAsyncScene(std::string sceneName, float delay) {
    co_await engine::Wait{delay};
    a = engine().scenes().LoadSceneAsync(sceneName);
    if (AdsService* ads = AdsService::Find(engine())) ads->ShowAds(false);
}

engine::Routine Loading::LoadAsyncScene(int buildIndex, float delay) {
    co_await engine::Wait{delay};
    if (AdsService* ads = AdsService::Find(engine())) ads->ShowAds(false);
    a = engine().scenes().LoadSceneAsync(buildIndex);
}

std::string Loading::CounterText(float progress) {
    std::string text = engine::FormatNumber(progress * 100);
    // The text is cut, not rounded: "45.67" becomes "45.6" and "99.99" becomes "99.9", while "100"
    // is short enough to stay whole.
    if (text.size() > 4) text.resize(4);
    return text + " %";
}

void Loading::OnEnable() {
    if (loadingBar) loadingBar->SetFillAmount(0);
    if (LoadingCounter) LoadingCounter->text = "0 %";
}

void Loading::Update() {
    if (!a) return;
    if (loadingBar) loadingBar->SetFillAmount(a->progress());
    if (LoadingCounter) LoadingCounter->text = CounterText(a->progress());
    // Checked last, so the bar and counter get the final progress before the panel goes.
    if (a->isDone()) engine().Destroy(owner());
}

}  // namespace castaway
