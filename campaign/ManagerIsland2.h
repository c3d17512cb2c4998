#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

class IslandTwoFrameworkHooks;

// The director of the second island: reads the island's step at creation, switches on that
// step's content, places the player and shows the step's objective, popup and markers. Its
// objective panel and popup follow the first island's, without the highlight, the rating count
// and the HUD hiding behind the popup.
class ManagerIsland2 : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ManagerIsland2";
    static void Reflect(engine::TypeBuilder<ManagerIsland2>& t);

    using Objects = std::vector<engine::Ref<engine::Object>>;

    engine::Ref<engine::Object> Player;
    engine::Ref<engine::Camera> PLayerCamera;
    engine::Ref<engine::Camera> WeaponCamera;
    Objects Levels;  // one content group per step 0 to 9, each with a "StartPoint"
    engine::Ref<engine::Object> StartCameraAnimation;
    engine::Ref<engine::Object> AIGroup;
    engine::Ref<engine::Object> HUDNavigation;
    engine::Ref<engine::Object> mainCanvas;
    engine::Ref<engine::Object> PopUpMessage;
    engine::Ref<engine::Animator> screenFader;
    engine::Ref<engine::Text> ObjectiveHeading;
    engine::Ref<engine::Image> objectiveCurrentIcon;
    std::vector<engine::Ref<engine::Text>> objectiveTxt;
    std::vector<int> objectiveImage;
    Objects ObjectiveCompleted;
    Objects ObjectiveRemaining;
    engine::Ref<engine::Object> masterBaseIndicator;
    engine::Ref<engine::Object> BoatIndicator;
    engine::Ref<engine::Object> BoatIndicatorGameComplete;
    engine::Ref<engine::Object> machanicIndicator;
    engine::Ref<engine::Object> machanicBoatIndicator;
    engine::Ref<engine::Object> machanicAI;
    engine::Ref<engine::Object> machanicfollower;

    ManagerIsland2() = default;
    ManagerIsland2(const ManagerIsland2&) = default;
    ~ManagerIsland2() override;

    static ManagerIsland2* Instance();
    static ManagerIsland2* Instance(engine::Engine& engine);

    void CheckGameProgress(bool changePlayerPosition);
    void UpdateObjective(int iconIndex, const std::string& heading, int totalComplete,
                         const std::string& objective_1, const std::string& objective_2,
                         const std::string& objective_3);
    void MessagePopUp(int delay, int index, const std::string& message, bool showAd);
    engine::Routine ShowMessagePop(int delay, int index, std::string message, bool showAd);
    void CameraAnimationDisable();
    void MasterSceneComplete();
    void EnableDisableCanvas(bool check, float alpha);
    void CollectOilCansObjective();
    void SetCamerasEnabled(bool enabled);

    // The step table: objective (icon and done count are one number), popup, event.
    struct StepPopup {
        int delay;
        int picture;
        const char* text;
        bool ad;
    };
    struct StepObjective {
        int icon;
        const char* heading;
        const char* line1;
        const char* line2;
    };
    struct StepRow {
        std::optional<StepObjective> objective;
        std::optional<StepPopup> popup;
        const char* event;  // null: none
    };
    static const StepRow* Step(int step);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LogEvent(const std::string& name);
    void SetCanvasAlpha(engine::Object* o, float alpha);

    struct HooksBox {
        std::unique_ptr<IslandTwoFrameworkHooks> hooks;
        HooksBox();
        HooksBox(const HooksBox&);
        ~HooksBox();
    };
    HooksBox hooks_;
    int shownStep_ = -1;  // the step whose content group is on
};

}  // namespace castaway
