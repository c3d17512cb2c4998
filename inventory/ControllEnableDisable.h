#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Engine;
}

namespace castaway {

// The HUD of a game scene: the four item-action buttons (set from the item brought into the
// hand), the pause, fail, loading and complete panels, restart and the way home.
class ControllEnableDisable : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ControllEnableDisable";
    static void Reflect(engine::TypeBuilder<ControllEnableDisable>& t);

    std::vector<engine::Ref<engine::Object>> allControllBtn;
    engine::Ref<engine::Object> PausePanel;
    engine::Ref<engine::Object> FailPanel;
    engine::Ref<engine::Object> HudPanel;
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<engine::Object> completePanel;
    engine::Ref<engine::CanvasGroup> canvasController;
    engine::Ref<engine::CanvasGroup> hudNavigationCanvas;
    bool isPaused = false;
    engine::Ref<engine::Text> FailMsg;

    // The scene's HUD controller (set when one is created); null when there is none.
    static ControllEnableDisable* Instance();
    static ControllEnableDisable* Instance(engine::Engine& engine);
    // Whether the item in the player's hand is a weapon (the master's camp looks at it).
    static bool isPlayerHaveWeapon();
    static bool isPlayerHaveWeapon(engine::Engine& engine);

    ~ControllEnableDisable() override { OnDestroy(); }
    void Awake() override;
    void OnDestroy() override;

    void SetBtnStats(int index, bool on);
    // The button table for the named item; nothing changes for an empty name.
    void ShowButtonsFor(const std::string& itemName);
    void GamePaused();
    void GameResume();
    void GameFailed(std::optional<std::string> message);
    void GameFailedWithoutAds(std::optional<std::string> message);
    // For buttons and scripts: the text form, and a fail that keeps the panel's own text.
    void GameFailedWithMessage(std::string message) { GameFailed(std::move(message)); }
    void GameFailedNoMessage() { GameFailed(std::nullopt); }
    void GameFailedWithoutAdsMessage(std::string message) { GameFailedWithoutAds(std::move(message)); }
    bool PlayerHasWeapon() const { return isPlayerHaveWeapon(engine()); }
    void GameRestart();
    void HomeClick();
    engine::Routine LoadScene(int wait, int index);

    // The item-action buttons' actions: they use the item in the player's hand.
    bool UseItemPrimary();
    bool UseItemSecondary();

private:
    // isPaused, with the game's sound and the inventory's controls.
    void SetPaused(bool paused);
    void Fail(const std::optional<std::string>& message);
    void LeaveScene(int wait, int index);
    engine::Connection toolListener_;
};

}  // namespace castaway
