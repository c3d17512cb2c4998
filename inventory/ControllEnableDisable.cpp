/*
 * Runs the HUD's item buttons and the pause, fail and scene-leaving steps. A tool coming up picks
 * its buttons and the weapon flag from a fixed table, while an emptied hand clears the flag
 * through a second listener. Pausing, resuming and failing share one setter for the paused state
 * and then switch their own panels. Restart and home share a path that shows the loading panel and
 * loads the scene after a wait. The weapon flag is kept with the engine, so it can be read without
 * an instance.
 */
#include "inventory/ControllEnableDisable.h"

#include <array>
#include <string_view>

#include "inventory/PlayerEventHandler.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/GuiController.h"
#include "shell/state/AdsService.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {

struct HudStatics {
    bool isPlayerHaveWeapon = false;
};

// Which of the four item-action buttons each item shows, and whether it is a weapon.
struct ButtonRow {
    // Rows with fewer than seven names leave the rest empty, and the lookup skips those.
    std::array<std::string_view, 7> names;
    std::array<bool, 4> buttons;
    bool weapon;
};
constexpr std::array<ButtonRow, 4> kButtonRows{{
    {{"Hatchet", "Bone Club", "Pickaxe", "Axe"}, {true, false, false, false}, true},
    {{"Bow", "Wood Spear", "Iron Spear", "Revolver", "Shotgun", "Rifle", "Sniper"},
     {true, true, false, false},
     true},
    {{"Building Plan"}, {false, false, true, false}, false},
    {{"Campfire", "Storage Box", "Building", "Raft", "Sleep Bag", "Anvil", "Furnace"},
     {false, false, false, true},
     false},
}};

// The hands are looked up on the player's own object; the result is null when there is no player
// or it has no such component.
survival::FirstPersonItems* Hands(engine::Engine& e) {
    PlayerEventHandler* hub = PlayerEventHandler::Find(e);
    return hub ? hub->object().Get<survival::FirstPersonItems>() : nullptr;
}

}  // namespace

void ControllEnableDisable::Reflect(engine::TypeBuilder<ControllEnableDisable>& t) {
    t.Field("allControllBtn", &ControllEnableDisable::allControllBtn)
        .Field("PausePanel", &ControllEnableDisable::PausePanel)
        .Field("FailPanel", &ControllEnableDisable::FailPanel)
        .Field("HudPanel", &ControllEnableDisable::HudPanel)
        .Field("loadingPanel", &ControllEnableDisable::loadingPanel)
        .Field("completePanel", &ControllEnableDisable::completePanel)
        .Field("canvasController", &ControllEnableDisable::canvasController)
        .Field("hudNavigationCanvas", &ControllEnableDisable::hudNavigationCanvas)
        .Field("isPaused", &ControllEnableDisable::isPaused)
        .Field("FailMsg", &ControllEnableDisable::FailMsg)
        .Op("SetBtnStats", &ControllEnableDisable::SetBtnStats)
        .Op("GamePaused", &ControllEnableDisable::GamePaused)
        .Op("GameResume", &ControllEnableDisable::GameResume)
        .Op("GameFailed", &ControllEnableDisable::GameFailedWithMessage)
        .Op("GameFailedNoMessage", &ControllEnableDisable::GameFailedNoMessage)
        .Op("GameFailedWithoutAds", &ControllEnableDisable::GameFailedWithoutAdsMessage)
        .Op("GameRestart", &ControllEnableDisable::GameRestart)
        .Op("HomeClick", &ControllEnableDisable::HomeClick)
        .Op("LoadScene", &ControllEnableDisable::LoadScene)
        .Op("UseItemPrimary", &ControllEnableDisable::UseItemPrimary)
        .Op("UseItemSecondary", &ControllEnableDisable::UseItemSecondary)
        .Op("isPlayerHaveWeapon", &ControllEnableDisable::PlayerHasWeapon);
}

ControllEnableDisable* ControllEnableDisable::Instance(engine::Engine& engine) {
    return engine::InstanceCache<ControllEnableDisable>::Find(engine);
}
ControllEnableDisable* ControllEnableDisable::Instance() { return Instance(engine::Engine::Current()); }
bool ControllEnableDisable::isPlayerHaveWeapon(engine::Engine& engine) {
    return engine.Statics<HudStatics>().isPlayerHaveWeapon;
}
bool ControllEnableDisable::isPlayerHaveWeapon() { return isPlayerHaveWeapon(engine::Engine::Current()); }
void ControllEnableDisable::ClearPlayerWeapon(engine::Engine& engine) {
    engine.Statics<HudStatics>().isPlayerHaveWeapon = false;
}

void ControllEnableDisable::Awake() {
    // Registers this component as the one that Instance finds.
    engine::InstanceCache<ControllEnableDisable>::Hold(*this);
    // A new scene starts playing, whatever the last one ended in.
    SetPaused(false);
    // The callback holds a bare this, and so does the one in Start; OnDestroy disconnects both.
    toolListener_ = survival::FrameworkHooks::Of(engine()).toolActivated.Connect(
        [this](engine::Object& tool) { ShowButtonsFor(tool.name); });
}

void ControllEnableDisable::Start() {
    // Putting an item away brings nothing up, so the tool hook never hears of it; the hand does.
    if (PlayerEventHandler* hub = PlayerEventHandler::Find(engine()))
        handListener_ = hub->EquippedItem.Connect([this](const survival::ItemRecord::Ptr& item) {
            // An empty hand clears the weapon flag alone; the buttons are left as they are.
            if (!item) ClearPlayerWeapon(engine());
        });
}

void ControllEnableDisable::OnDestroy() {
    toolListener_.Disconnect();
    handListener_.Disconnect();
}

// An index outside the list is logged, while an entry that refers to no object is skipped
// silently.
void ControllEnableDisable::SetBtnStats(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(allControllBtn.size())) {
        engine().log.Warning("The HUD has no item-action button " + std::to_string(index));
        return;
    }
    if (engine::Object* b = allControllBtn[static_cast<std::size_t>(index)].get()) b->SwitchOn(on);
}

// Sets the four buttons and the weapon flag for one item. "Bow" turns buttons 0 and 1 on, 2 and 3
// off, and counts as a weapon. A name not in the table turns all four off and clears the flag; an
// empty name changes nothing.
void ControllEnableDisable::ShowButtonsFor(const std::string& itemName) {
    if (itemName.empty()) return;
    std::array<bool, 4> buttons{};
    bool weapon = false;
    for (const ButtonRow& row : kButtonRows)
        for (std::string_view n : row.names)
            if (!n.empty() && n == itemName) buttons = row.buttons, weapon = row.weapon;
    for (int k = 0; k < 4; ++k) SetBtnStats(k, buttons[static_cast<std::size_t>(k)]);
    engine().Statics<HudStatics>().isPlayerHaveWeapon = weapon;
}

// The paused state lives in three places: this field, the audio listener and the GUI's pause
// record. Pause, resume, fail and a new scene go through here so that the three agree.
void ControllEnableDisable::SetPaused(bool paused) {
    isPaused = paused;
    engine::AudioListener::SetPause(engine(), paused);
    survival::GuiPause::Of(engine()).paused = paused;
}

void ControllEnableDisable::GamePaused() {
    SetPaused(true);
    if (PausePanel) PausePanel->SwitchOn(true);
    // Alpha 0 makes the canvases invisible but leaves their objects switched on, so GameResume
    // only has to set it back to 1.
    if (hudNavigationCanvas) hudNavigationCanvas->alpha = 0;
    if (canvasController) canvasController->alpha = 0;
}

void ControllEnableDisable::GameResume() {
    SetPaused(false);
    if (hudNavigationCanvas) hudNavigationCanvas->alpha = 1;
    if (canvasController) canvasController->alpha = 1;
    if (PausePanel) PausePanel->SwitchOn(false);
    if (HudPanel) HudPanel->SwitchOn(true);
    // Resuming sets the time scale to 1 whatever it was before.
    engine().time.timeScale = 1;
}

// Shares the pausing steps with GamePaused, but shows the fail panel and switches the HUD panel
// off as well.
void ControllEnableDisable::Fail(const std::optional<std::string>& message) {
    SetPaused(true);
    if (FailPanel) FailPanel->SwitchOn(true);
    if (hudNavigationCanvas) hudNavigationCanvas->alpha = 0;
    if (canvasController) canvasController->alpha = 0;
    if (HudPanel) HudPanel->SwitchOn(false);
    // Without a message, the text, its colour and its first child stay as they were.
    if (!message) return;
    if (engine::Text* text = FailMsg.get()) {
        text->text = *message;
        text->color = engine::Color{1, 0, 0, 1};
        if (engine::Object* first = text->object().GetChild(0)) first->SwitchOn(false);
    }
}

// Both ways of failing take the same steps in Fail, and neither touches the ads.
void ControllEnableDisable::GameFailed(std::optional<std::string> message) { Fail(message); }
void ControllEnableDisable::GameFailedWithoutAds(std::optional<std::string> message) { Fail(message); }

// Starts leaving for the scene at the given build index. The field and the GUI's pause record keep
// their values during the wait; the Awake of this component in the next scene clears them.
void ControllEnableDisable::LeaveScene(int wait, int index) {
    if (AdsService* ads = AdsService::Find(engine())) ads->ShowAds(false);
    engine().time.timeScale = 1;
    if (loadingPanel) loadingPanel->SwitchOn(true);
    engine::AudioListener::SetPause(engine(), false);  // the sound comes back; the panels stay
    // The load runs as a routine, so this call returns without waiting for it and the revive
    // counter is reset before the new scene is asked for.
    StartRoutine(LoadScene(wait, index), "LoadScene");
    PrefsManager::Store(engine()).SetInt(Constants::Key::ReviveCounter, 0);
}

// Restart reloads the active scene's own index after a wait of 3; home always goes to index 1
// after a wait of 2.
void ControllEnableDisable::GameRestart() { LeaveScene(3, engine().scenes().activeScene().buildIndex); }
void ControllEnableDisable::HomeClick() { LeaveScene(2, 1); }

// The arguments are taken by value because the body resumes after the caller has returned. It also
// uses this component's engine then, so the component must outlast the wait.
engine::Routine ControllEnableDisable::LoadScene(int wait, int index) {
    co_await engine::Wait{static_cast<double>(wait)};
    engine().scenes().LoadSceneAsync(index);
}

// False when there is no player or no hands component, as well as when the hands themselves
// refuse.
bool ControllEnableDisable::UseItemPrimary() {
    survival::FirstPersonItems* hands = Hands(engine());
    return hands && hands->UsePrimary();
}

bool ControllEnableDisable::UseItemSecondary() {
    survival::FirstPersonItems* hands = Hands(engine());
    return hands && hands->UseSecondary();
}

}  // namespace castaway
