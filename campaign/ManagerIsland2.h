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

namespace castaway {

class IslandTwoFrameworkHooks;

// The director of the second island: reads the island's step at creation, switches on that
// step's content, places the player and shows the step's objective, popup and markers. Its
// objective panel and popup follow the first island's, without the highlight, the rating count
// and the HUD hiding behind the popup.
class ManagerIsland2 : public IslandDirector {
public:
    static constexpr std::string_view TypeName = "ManagerIsland2";
    static void Reflect(engine::TypeBuilder<ManagerIsland2>& t);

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

    void CheckGameProgress(bool changePlayerPosition) override;
    void CameraAnimationDisable() override;
    int Island() const override { return 2; }
    void SwitchOnTutorialPanel(int) override {}
    void ShowTutorialPopup(float) override {}
    void SwitchOnMasterBaseMarker() override;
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
