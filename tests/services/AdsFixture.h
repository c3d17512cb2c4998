#pragma once

#include <functional>
#include <string>
#include <thread>

#include "platform/ads/AdsRuntime.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/physics/PhysicsTypes.h"
#include "services/AdsManager.h"
#include "services/GenericPopup.h"
#include "services/ServiceTypes.h"
#include "shell/ShellTypes.h"
#include "shell/state/AdsService.h"

namespace adstest {

using ads::AdFormat;
using castaway::AdsManager;

// A game over the real content with a simulated network whose loads take 1 s and whose
// full-screen ads stay 2 s. Its callbacks arrive on the network's worker thread.
struct AdsGame {
    engine::Engine e{engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR}};
    ads::SimulatedNetwork* sim = nullptr;
    const std::thread::id mainThread = std::this_thread::get_id();

    static ads::SimulatedSettings QuickNetwork() {
        ads::SimulatedSettings s;
        s.latencySeconds = 1;
        s.showSeconds = 2;
        return s;
    }

    explicit AdsGame(const ads::SimulatedSettings& settings = QuickNetwork()) {
        castaway::RegisterShellTypes(e.registry);
        castaway::RegisterServiceTypes(e.registry);
        physics::RegisterPhysicsTypes(e.registry);  // the menu flies over the first island
        e.scenes().LoadBuildList();
        e.log.StartCapture();
        sim = &ads::AdsRuntime::Of(e).InstallSimulated(settings);
    }

    // The real first scene, with its manager, consent popup and popup registry.
    AdsManager* Splash() {
        if (!e.scenes().LoadSceneNow("splash")) return nullptr;
        return AdsManager::Instance();
    }

    // A manager made in code over the main menu, with consent stored as given (-1: not asked).
    // The rewarded interstitial is on, the app-open ad off, the scene hand-off far away.
    AdsManager* Manager(int consent = 1, const std::function<void(AdsManager&)>& configure = {}) {
        e.scenes().LoadSceneNow("main-menu");
        if (consent != -1) e.prefs().SetInt("isConsentYes", consent);
        engine::Object* o = e.CreateObject("AdsManager");
        o->SwitchOn(false);
        auto* m = o->Add<AdsManager>();
        m->InterstitialID = "unit/interstitial";
        m->RewardedVideoID = "unit/rewarded";
        m->RewardedInterID = "unit/rewarded-interstitial";
        m->BannerID = "unit/banner";
        m->AppOpenAdID = "unit/app-open";
        m->useRewardedInter = true;
        m->PrivacyPolicyLink = "https://www.example.com/privacy";
        m->nextSceneName = "main-menu";
        m->timeToLoadNextScene = 1000;
        if (configure) configure(*m);
        o->SwitchOn(true);
        return m;
    }

    // A manager whose start-up loads have completed with the fills given.
    AdsManager* ManagerWith(bool rewarded, bool rewardedInterstitial, bool interstitial = true) {
        sim->SetFill(AdFormat::Rewarded, rewarded);
        sim->SetFill(AdFormat::RewardedInterstitial, rewardedInterstitial);
        sim->SetFill(AdFormat::Interstitial, interstitial);
        AdsManager* m = Manager();
        Run(2.5);
        for (AdFormat f : ads::kAllFormats) sim->SetFill(f, true);
        return m;
    }

    // A popup registry with the one panel the game uses, "popup".
    castaway::GenericPopup* Popups() {
        engine::Object* root = e.CreateObject("Popups");
        root->SwitchOn(false);
        engine::Object* panel = e.CreateObject("Panel", root);
        auto* heading = e.CreateObject("Heading", panel)->Add<engine::Text>();
        auto* description = e.CreateObject("Description", panel)->Add<engine::Text>();
        auto* ok = e.CreateObject("OK", panel)->Add<engine::Button>();
        auto* popups = root->Add<castaway::GenericPopup>();
        castaway::GenericPopup::Popup entry;
        entry.popupName = "popup";
        entry.panel = panel;
        entry.heading = heading;
        entry.description = description;
        entry.btn_ok = ok;
        popups->popups.push_back(entry);
        root->SwitchOn(true);
        return popups;
    }
    engine::Object* PopupPanel() { return e.FindByPath("/Popups/Panel"); }
    std::string PopupText(const char* child) {
        return e.FindByPath(std::string("/Popups/Panel/") + child)->Get<engine::Text>()->text;
    }

    void Run(double seconds) { e.RunSeconds(seconds); }
    int Events(const std::string& name) { return ads::AdsRuntime::Of(e).analytics().Count(name); }
    int Requests(AdFormat f) { return sim->CountRequests(f); }
    bool Logged(const std::string& text) { return e.log.Contains(text); }
    int LogCount(const std::string& text) {
        int n = 0;
        for (auto& l : e.log.Captured()) n += l.text.find(text) != std::string::npos;
        return n;
    }
    std::optional<AdFormat> OnScreen() {
        auto s = sim->OnScreen();
        return s ? std::optional<AdFormat>(s->format) : std::nullopt;
    }
    const std::string& Scene() { return e.scenes().activeScene().name; }
};

}  // namespace adstest
