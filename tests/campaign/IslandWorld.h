/*
 * Builds a running first island for the campaign tests and gives them short ways to act on it and
 * read it. The constructor stores the seed and places the ad and rating stubs before it loads the
 * scene, so objects find the seeded values when they are created and early calls are recorded too.
 * A test then acts through gm() or hooks(), lets time pass with Seconds() and reads the results
 * back.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "campaign/GameManager.h"
#include "campaign/PopUpHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/FrameworkHooks.h"
#include "tests/state/ServiceStubs.h"

namespace islandtest {

using Seed = std::vector<std::pair<std::string, int>>;

// The real first island (or `scene`) over a store holding `seed`, with the analytics events, interstitial
// requests and rating-prompt counts the director sends recorded.
struct IslandWorld {
    engine::Engine e{engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR}};
    std::vector<std::string> events;
    int interstitials = 0;
    int ratingCounts = 0;

    explicit IslandWorld(const Seed& seed = {}, const char* scene = "island-1") {
        for (auto& [key, value] : seed) e.prefs().SetInt(key, value);
        castaway::RegisterGameTypes(e.registry);
        e.scenes().LoadBuildList();
        auto& ads = stubs::Ads::Place(e);
        // These callbacks hold the address of this world, so it must stay where it was built and
        // not be copied or moved.
        ads.logEvent = [this](const std::string& name) { events.push_back(name); };
        ads.showAds = [this](bool) { ++interstitials; };
        stubs::Rating::Place(e).check = [this] { ++ratingCounts; };
        e.log.StartCapture();
        EXPECT_TRUE(e.scenes().LoadSceneNow(scene));
        e.Step();  // starts run: the director applies the step
    }

    castaway::GameManager& gm() { return *castaway::GameManager::Instance(e); }
    engine::Object* At(const std::string& path) { return e.FindByPath(path); }
    // A path that finds nothing gives false, just like an object that is switched off.
    bool Active(const std::string& path) {
        engine::Object* o = At(path);
        return o && o->isOnInTree();
    }
    castaway::PopUpHandler& popup() { return *gm().PopUpMessage->Get<castaway::PopUpHandler>(); }
    bool PopupShown() { return gm().PopUpMessage->isOnInTree(); }
    std::string PopupText() { return popup().MessageTxt->text; }
    int PopupPicture() { return popup().MainImage->sprite; }
    float Alpha(engine::Object* o) { return o->Get<engine::CanvasGroup>()->alpha; }
    // A missing key reads as 0; a test that must tell the two apart asks HasKey.
    int Pref(const std::string& key) { return e.prefs().GetInt(key, 0); }
    void Seconds(double s) { e.RunSeconds(s); }
    // Presses the real button, so whatever hangs on the click runs as well.
    void ClosePopup() { gm().PopUpMessage->FindChild("ContinueBTN")->Get<engine::Button>()->Click(); }
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& ev : events) n += ev == event;
        return n;
    }
    // Which tutorial panels are up.
    std::vector<int> Panels() {
        std::vector<int> out;
        for (std::size_t i = 0; i < gm().toturial.size(); ++i)
            if (gm().toturial[i]->isOnInTree()) out.push_back(static_cast<int>(i));
        return out;
    }
    survival::FrameworkHooks& hooks() { return survival::FrameworkHooks::Of(e); }
};

}  // namespace islandtest
