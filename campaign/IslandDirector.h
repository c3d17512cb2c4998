#pragma once

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "shell/state/CampaignDirector.h"

namespace castaway {

// What both island directors have: the player and the step groups, the HUD's canvases and the
// cameras, the objective panel and the message popup. Each island's director derives from it
// and registers it as its base, so scenes, buttons and scripts see one list of these.
class IslandDirector : public CampaignDirector {
public:
    static void Reflect(engine::TypeBuilder<IslandDirector>& t);

    using Objects = std::vector<engine::Ref<engine::Object>>;

    engine::Ref<engine::Object> Player;
    Objects Levels;                             // one content group per step, each with a "StartPoint"
    engine::Ref<engine::Object> HUDNavigation;  // navigation markers: a canvas with a canvas group
    engine::Ref<engine::Object> mainCanvas;     // the in-game HUD (its canvas group)
    engine::Ref<engine::Object> PopUpMessage;   // carries the PopUpHandler
    engine::Ref<engine::Camera> PLayerCamera;
    engine::Ref<engine::Camera> WeaponCamera;
    engine::Ref<engine::Object> StartCameraAnimation;
    engine::Ref<engine::Object> AIGroup;
    engine::Ref<engine::Animator> screenFader;
    engine::Ref<engine::Text> ObjectiveHeading;
    engine::Ref<engine::Image> objectiveCurrentIcon;
    std::vector<engine::Ref<engine::Text>> objectiveTxt;  // lines 1 to 3
    std::vector<int> objectiveImage;                      // icon pictures by index
    Objects ObjectiveCompleted;
    Objects ObjectiveRemaining;

    IslandDirector() = default;
    IslandDirector(const IslandDirector&) = default;

    virtual void CheckGameProgress(bool changePlayerPosition) = 0;
    virtual void CameraAnimationDisable() = 0;
    // Heading, icon, the three lines, and the markers: done markers come on and to-do markers
    // go, never back, so the panel only moves forward.
    void UpdateObjective(int iconIndex, const std::string& heading, int totalComplete,
                         const std::string& objective_1, const std::string& objective_2,
                         const std::string& objective_3) override;
    void MessagePopUp(int delay, int index, const std::string& message, bool showAd) override;
    engine::Routine ShowMessagePop(int delay, int index, std::string message, bool showAd);

protected:
    // The popup has just come up, before its text is set.
    virtual void PopUpShown() {}
};

}  // namespace castaway
