#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace castaway {

// The running island's director as the game folders below the campaign meet it: a slot whose
// refresh completes a campaign step asks it for what that step shows. Declared here, where
// every game folder may reach it, implemented by the campaign's IslandDirector (one per island
// scene), and found like an `Instance`.
class CampaignDirector : public engine::Component {
public:
    // 1 on the first island, 2 on the second: each step a slot completes belongs to one island.
    virtual int Island() const = 0;
    // The first island's tutorial: one of its panels on; its popup after `delay` seconds.
    virtual void SwitchOnTutorialPanel(int panel) = 0;
    virtual void ShowTutorialPopup(float delay) = 0;
    // The second island: the marker to the master's base.
    virtual void SwitchOnMasterBaseMarker() = 0;
    // The message popup and the objective panel, as the island's director shows them.
    virtual void MessagePopUp(int delay, int index, const std::string& message, bool showAd) = 0;
    virtual void UpdateObjective(int iconIndex, const std::string& heading, int totalComplete,
                                 const std::string& objective_1, const std::string& objective_2,
                                 const std::string& objective_3) = 0;

    // The island scene's director; null when no island scene is running.
    static CampaignDirector* Find(engine::Engine& engine);
};

}  // namespace castaway
