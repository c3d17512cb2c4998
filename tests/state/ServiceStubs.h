/*
 * Gives test suites replaceable ads, rating, revive and popup services. Placing one creates an
 * object that outlives scene changes, adds the stub to it and registers the stub under its service
 * interface, so game code that looks the service up reaches the callbacks. A suite places a stub
 * first and then fills in the callbacks it cares about; the rest stay silent and give a fixed
 * answer.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "shell/state/AdsService.h"
#include "shell/state/PlayerReviver.h"
#include "shell/state/PopupRegistry.h"
#include "shell/state/RatingPrompt.h"

namespace stubs {

// Stand-ins for the services the game folders meet through the saved-state layer, for suites
// that leave the real ones out: each does what its functions say (nothing when unset) and is
// held as the game's one, on an object kept across scene loads.
template <class Service, class Stub>
Stub& Place(engine::Engine& e, const char* name) {
    engine::Object* o = e.CreateObject(name);
    e.KeepAcrossScenes(o);
    Stub* stub = o->Add<Stub>();
    // Registered under the interface type, not the stub's own, because that is the type game code
    // asks for. The object keeps the component, and callers get a reference to it.
    engine::InstanceCache<Service>::Hold(*stub);
    return *stub;
}

class Ads : public castaway::AdsService {
public:
    std::function<void(bool)> showAds;
    std::function<void()> markShowingAd;
    std::function<void(const std::string&, int)> showRewardedAd;
    std::function<bool(bool)> isRewardedAd;
    std::function<void(const std::string&)> logEvent;

    void ShowAds(bool showDelayPopup) override {
        if (showAds) showAds(showDelayPopup);
    }
    void MarkShowingAd() override {
        if (markShowingAd) markShowingAd();
    }
    bool ShowRewardedAd(std::string type, int reward) override {
        if (showRewardedAd) showRewardedAd(type, reward);
        // Reports success even with no callback set, so callers take the path of an ad that was
        // shown.
        return true;
    }
    // The emptiness test comes first because calling an empty std::function throws; unset
    // therefore means that no ad is ready.
    bool IsRewardedAd(bool requestAd) override { return isRewardedAd && isRewardedAd(requestAd); }
    void LogEvent(const std::string& name) override {
        if (logEvent) logEvent(name);
    }

    // The qualified name is needed, since inside the class a plain Place would find this member
    // instead of the template.
    static Ads& Place(engine::Engine& e) { return stubs::Place<castaway::AdsService, Ads>(e, "Ads stub"); }
};

class Rating : public castaway::RatingPrompt {
public:
    std::function<void()> check;
    bool CheckRateUS() override {
        if (check) check();
        // The answer is false whether or not a callback ran; the callback can only observe the
        // call.
        return false;
    }
    static Rating& Place(engine::Engine& e) {
        return stubs::Place<castaway::RatingPrompt, Rating>(e, "Rating stub");
    }
};

class Reviver : public castaway::PlayerReviver {
public:
    std::function<void()> revive;
    void GrantContinue() override {
        if (revive) revive();
    }
    static Reviver& Place(engine::Engine& e) {
        return stubs::Place<castaway::PlayerReviver, Reviver>(e, "Reviver stub");
    }
};

class Popups : public castaway::PopupRegistry {
public:
    std::function<bool(const std::string&, const std::string&, const std::string&, bool)> show;
    bool ShowPopup(const std::string& name, std::string heading, std::string description,
                   bool autoHide) override {
        // Without a callback the popup is reported as not shown.
        return show && show(name, heading, description, autoHide);
    }
    static Popups& Place(engine::Engine& e) {
        return stubs::Place<castaway::PopupRegistry, Popups>(e, "Popups stub");
    }
};

}  // namespace stubs
