#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/IslandDirector.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway {

class IslandOneFrameworkHooks;

// The director of the first island: reads the island's step at creation, switches on that
// step's content, places the player and shows the step's popup and objective. It owns the
// objective panel and the message popup every campaign piece of the island uses, the tutorial
// routine, the monster cut scene and the raft that ends the island.
class GameManager : public IslandDirector {
public:
    static constexpr std::string_view TypeName = "GameManager";
    static void Reflect(engine::TypeBuilder<GameManager>& t);

    Objects PlayerControll;  // the player's control groups
    engine::Ref<engine::Object> ObjectiveHighLight;
    engine::Ref<engine::Object> LoadingPanel;
    engine::Ref<engine::Object> PlaceItem;  // hint shown until the first successful action
    engine::Ref<engine::Object> ToturialParentObject;
    Objects toturial;  // panels 0 to 16
    engine::Ref<engine::Object> HealingTree;
    Objects BigFootScene;  // one monster scene per campfire spot
    engine::Ref<engine::Object> BigFootAI;
    engine::Ref<engine::Object> campFireIndicator;
    engine::Ref<engine::Object> RaftObj;
    engine::Ref<survival::TimeOfDay> timeOfDay;

    GameManager() = default;
    GameManager(const GameManager&) = default;
    ~GameManager() override;

    // The scene's director, found on first use; null when the scene has none.
    static GameManager* Instance();
    static GameManager* Instance(engine::Engine& engine);

    // --- the chain ---
    void CheckGameProgress(bool changePlayerPosition) override;
    // The panel as every director fills it, then the highlight and the rating prompt's count.
    void UpdateObjective(int iconIndex, const std::string& heading, int totalComplete,
                         const std::string& objective_1, const std::string& objective_2,
                         const std::string& objective_3) override;
    void DisablePopUp();
    static void EnableDisableObject(const Objects& objects, bool isActive, int index, bool isSingleIndex);
    void DemagePlayer();
    void StartRaftAnim();
    engine::Routine GameComplete();
    void CameraAnimationDisable() override;
    int Island() const override { return 1; }
    void SwitchOnTutorialPanel(int panel) override;
    void ShowTutorialPopup(float delay) override { ToturialPopUp(delay); }
    void SwitchOnMasterBaseMarker() override {}

    // --- the monster scene ---
    engine::Routine BigFootCutScene(int index);
    void StartBigFootCutScene(int index);
    engine::Routine BigFootSceneEnds();
    void BigFootSceneCompleted();

    // --- the tutorial ---
    void ToturialPopUp(float delay);
    engine::Routine ToturialPopUpCourteen(float delay);
    void OpenInventory(int id);
    void ToturalDragStoneHatch();
    void TutorialDragCampfire();
    void TutComplete();

    // The step's popup, objective and event, as the table of steps gives them (for the
    // console and tests); nullopt fields mean the row has none.
    struct StepPopup {
        int delay;
        int picture;
        const char* text;
        bool ad;
    };
    struct StepObjective {
        int icon;
        const char* heading;
        int done;
        const char* line;
    };
    struct StepRow {
        std::optional<StepPopup> popup;
        std::optional<StepObjective> objective;
        const char* event;  // null: none
    };
    static const StepRow* Step(int step);

    // The HUD's canvas group and the navigation overlay's, for scene checks.
    void SetHudAlpha(float alpha);
    void SetCamerasEnabled(bool enabled);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void PopUpShown() override { SetHudAlpha(0); }

private:
    void SetCanvasAlpha(engine::Object* o, float alpha);
    void SetNavigationCanvasEnabled(bool enabled);
    void EnableTutorialControls(std::initializer_list<int> groups, bool on);
    void SwitchControl(int index, bool on);
    void LogEvent(const std::string& name);

    friend class IslandOneFrameworkHooks;
    // The listeners on the framework's hook points; a copy of the director starts without them.
    struct HooksBox {
        std::unique_ptr<IslandOneFrameworkHooks> hooks;
        HooksBox();
        HooksBox(const HooksBox&);
        ~HooksBox();
    };
    HooksBox hooks_;
};

}  // namespace castaway
