/*
 * Runs the first island as a chain of steps: the number in the CurrentLevel pref picks an entry of
 * Levels and a row of kSteps, and CheckGameProgress applies both. Start applies the stored step on
 * loading, and BigFootSceneEnds stores the next number before applying it. The cut scenes are
 * timed routines that take cameras, HUD and AI away behind a fade. The tutorial is a second chain
 * with its own pref, ToturialLevel, whose panels are shown by ToturialPopUpCourteen and advanced
 * by the inventory and drag handlers.
 */
#include "campaign/GameManager.h"

#include <array>

#include "campaign/DirectorParts.h"
#include "campaign/IslandOneFrameworkHooks.h"
#include "campaign/PopUpHandler.h"
#include "inventory/Slot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/InventoryControllerBase.h"
#include "shell/state/AdsService.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"
#include "shell/state/RatingPrompt.h"

namespace castaway {

using director::At;
using director::Switch;

namespace {

using Key = Constants::Key;

// The chain's steps: popup, objective (lines 2 and 3 empty) and analytics event.
const std::array<GameManager::StepRow, 8> kSteps = {{
    {std::nullopt, std::nullopt, nullptr},
    {GameManager::StepPopup{3, 1, "Grab healing Plant to fill your health", false},
     GameManager::StepObjective{0, "grab healing plant", 0, "Grab healing Plant to fill your health"},
     "iland_1_1_grab_healing"},
    {GameManager::StepPopup{3, 2, "craft a campfire and follow the arrow to place it before night come",
                            false},
     GameManager::StepObjective{1, "craft a campfire", 1,
                                "collect fire leave and logs from tree to Light Up fire"},
     "iland_1_2_craft_camp_fire"},
    {std::nullopt,
     GameManager::StepObjective{2, "fireup campfire", 2,
                                "collect fire leave and logs from tree to Light Up fire"},
     "iland_1_2_start_fire"},
    {GameManager::StepPopup{
         3, 4,
         "you were fainted by the attack of big foot monster. gather different items to craft the "
         "hut before night",
         false},
     GameManager::StepObjective{
         3, "Build Hut", 3,
         "you were fainted by the attack of big foot monster. gather different items to craft the "
         "hut before night "},
     "iland_1_4_Craft_hut"},
    {GameManager::StepPopup{0, 6, "Use Sleep Bag when night occur, if you feel hungry go and hunt animals",
                            false},
     GameManager::StepObjective{5, "Hunt Animal", 5,
                                "Use Sleep Bag when night occur, if you feel hungry go and hunt animals"},
     "iland_1_5_Craft_bag"},
    {GameManager::StepPopup{0, 6, "Use Sleep Bag when night occur, if you feel hungry go and hunt animals",
                            false},
     GameManager::StepObjective{5, "Hunt Animal", 5,
                                "Use Sleep Bag when night occur, if you feel hungry go and hunt animals"},
     nullptr},
    {GameManager::StepPopup{0, 7, "Collect Item to carft a raft to leave this island", false},
     GameManager::StepObjective{6, "Craft A raft", 6, "Collect Item to carft a raft to leave this island"},
     "iland_1_7_Craft_raft"},
}};

int Pref(std::string_view key) { return PrefsManager::GetValueFromPref(key); }

}  // namespace

GameManager::HooksBox::HooksBox() = default;
// Deliberately copies nothing: a copied director starts without hooks and makes its own in Awake.
GameManager::HooksBox::HooksBox(const HooksBox&) {}
GameManager::HooksBox::~HooksBox() = default;
GameManager::~GameManager() = default;

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Base<IslandDirector>()
        .Field("PlayerControll", &GameManager::PlayerControll)
        .Field("ObjectiveHighLight", &GameManager::ObjectiveHighLight)
        .Field("LoadingPanel", &GameManager::LoadingPanel)
        .Field("PlaceItem", &GameManager::PlaceItem)
        .Field("ToturialParentObject", &GameManager::ToturialParentObject)
        .Field("toturial", &GameManager::toturial)
        .Field("HealingTree", &GameManager::HealingTree)
        .Field("BigFootScene", &GameManager::BigFootScene)
        .Field("BigFootAI", &GameManager::BigFootAI)
        .Field("campFireIndicator", &GameManager::campFireIndicator)
        .Field("RaftObj", &GameManager::RaftObj)
        .Field("timeOfDay", &GameManager::timeOfDay)
        .Op("DisablePopUp", &GameManager::DisablePopUp)
        .Op("DemagePlayer", &GameManager::DemagePlayer)
        .Op("StartRaftAnim", &GameManager::StartRaftAnim)
        .Op("BigFootCutScene", &GameManager::BigFootCutScene)
        .Op("StartBigFootCutScene", &GameManager::StartBigFootCutScene)
        .Op("BigFootSceneEnds", &GameManager::BigFootSceneEnds)
        .Op("BigFootSceneCompleted", &GameManager::BigFootSceneCompleted)
        .Op("ToturialPopUp", &GameManager::ToturialPopUp)
        .Op("ToturialPopUpCourteen", &GameManager::ToturialPopUpCourteen)
        .Op("OpenInventory", &GameManager::OpenInventory)
        .Op("ToturalDragStoneHatch", &GameManager::ToturalDragStoneHatch)
        .Op("TutorialDragCampfire", &GameManager::TutorialDragCampfire)
        .Op("TutComplete", &GameManager::TutComplete);
}

GameManager* GameManager::Instance(engine::Engine& e) {
    return engine::InstanceCache<GameManager>::FindInScenes(e);
}

GameManager* GameManager::Instance() { return engine::InstanceCache<GameManager>::FindInScenes(); }

// Null for a number outside the table. Step 0 has a row too, though an empty one, because
// CheckGameProgress returns early on null and would then skip the crash setup.
const GameManager::StepRow* GameManager::Step(int step) {
    if (step < 0 || step >= static_cast<int>(kSteps.size())) return nullptr;
    return &kSteps[static_cast<std::size_t>(step)];
}

void GameManager::Awake() { hooks_.hooks = std::make_unique<IslandOneFrameworkHooks>(engine()); }

void GameManager::SwitchOnTutorialPanel(int panel) { Switch(At(toturial, panel), true); }

void GameManager::Start() {
    // The screen never sleeps on the island.
    engine().app.sleepTimeout = engine::Application::NeverSleep;
    // After every object of the scene is created: the player's hub decides the crash's health change.
    CheckGameProgress(true);
    WatchBuilder();
}

// Undoes Start and Awake: the builder watch ends first, then the framework hooks go, and the
// cached instance is released so that Instance does not keep pointing here.
void GameManager::OnDestroy() {
    StopWatchingBuilder();
    hooks_.hooks.reset();
    engine::InstanceCache<GameManager>::Release(*this);
}

void GameManager::LogEvent(const std::string& name) {
    if (AdsService* ads = AdsService::Find(engine())) ads->LogEvent(name);
}

// Changes only the CanvasGroup's alpha: the object stays switched on and its components keep
// running. An object without a group is left as it is.
void GameManager::SetCanvasAlpha(engine::Object* o, float alpha) {
    if (!o) return;
    if (auto* g = o->Get<engine::CanvasGroup>()) g->alpha = alpha;
}

void GameManager::SetHudAlpha(float alpha) {
    SetCanvasAlpha(mainCanvas.get(), alpha);
    SetCanvasAlpha(HUDNavigation.get(), alpha);
}

// Switches the Canvas component, not the object, so this is independent of the alpha set by
// SetHudAlpha.
void GameManager::SetNavigationCanvasEnabled(bool enabled) {
    if (!HUDNavigation) return;
    if (auto* canvas = HUDNavigation->Get<engine::Canvas>()) canvas->SetEnabled(enabled);
}

// Also governs the vitals: they are held while the cameras are off and released when the cameras
// return, so every cut scene that uses this pair must end by enabling them again if play goes on.
void GameManager::SetCamerasEnabled(bool enabled) {
    if (PLayerCamera) PLayerCamera->SetEnabled(enabled);
    if (WeaponCamera) WeaponCamera->SetEnabled(enabled);
    HoldVitals(!enabled);
}

void GameManager::SwitchControl(int index, bool on) { Switch(At(PlayerControll, index), on); }

// Applies the stored step to the scene. It switches the step's group on but no other group off.
// Pass true to move the player to the group's StartPoint, as on loading, and false to leave the
// player in place when the chain advances during play.
void GameManager::CheckGameProgress(bool changePlayerPosition) {
    const int s = Pref(Key::CurrentLevel);
    engine::Object* group = At(Levels, s);
    Switch(group, true);
    if (changePlayerPosition && group && Player) {
        if (engine::Object* start = group->FindChild("StartPoint")) {
            Player->SetPosition(start->Position());
            Player->SetRotation(start->Rotation());
        } else {
            engine().log.Warning("Step " + std::to_string(s) + " has no \"StartPoint\"");
        }
    }
    const StepRow* row = Step(s);
    // A step number beyond the table still gets its group and start point above, but no popup,
    // objective or event.
    if (!row) return;
    if (row->popup) MessagePopUp(row->popup->delay, row->popup->picture, row->popup->text, row->popup->ad);
    if (row->objective)
        UpdateObjective(row->objective->icon, row->objective->heading, row->objective->done,
                        row->objective->line, "", "");
    switch (s) {
        case 0:
            // The crash: hurt, no HUD, the opening flight.
            if (Player)
                if (auto* hub = Player->Get<survival::EntityEventHandler>()) hub->TryChangeHealth(-70);
            SetCamerasEnabled(false);
            SetHudAlpha(0);
            Switch(AIGroup.get(), false);
            // The controls stay off when the flight ends; the tutorial gives them back group by
            // group as its level rises.
            for (auto& c : PlayerControll) Switch(c.get(), false);
            Switch(StartCameraAnimation.get(), true);
            if (changePlayerPosition) {
                // Back at the crash (a restart before the supply box): closing the crash popup
                // shows the tutorial again, from the look panel while the player has not looked.
                if (Pref(Key::ToturialLevel) == 1 && Pref(Key::isTochToturialCompleted) == 0)
                    PrefsManager::SetValueToPref(Key::ToturialLevel, 0);
                // With this at 0, the next DisablePopUp starts the tutorial.
                PrefsManager::SetValueToPref(Key::isToturialPoPUpStarted, 0);
            }
            break;
        case 1:
            PrefsManager::SetValueToPref(Key::healingPlantIndicator, 0);
            PrefsManager::SetValueToPref(Key::TreeCraftIndicator, 0);
            PrefsManager::SetValueToPref(Key::rockindicator, 0);
            Switch(HealingTree.get(), true);
            break;
        case 3:
            Switch(campFireIndicator.get(), true);
            break;
        default:
            break;
    }
    // Rows 0 and 6 carry no event, so nothing is logged for them.
    if (row->event) LogEvent(row->event);
}

// Ends the opening flight by reversing step 0's changes to cameras, HUD and AI. The popup it
// raises matters for the order: closing it through DisablePopUp is what starts the tutorial.
void GameManager::CameraAnimationDisable() {
    SetCamerasEnabled(true);
    SetHudAlpha(1);
    Switch(AIGroup.get(), true);
    Switch(StartCameraAnimation.get(), false);
    MessagePopUp(
        0, 0,
        "You are stuck at this island, your helicopter crashed, find things to servive and don't loose hope",
        false);
}

// Adds to the base version the highlight on the objective and a check of the rating prompt, so
// each new objective is also an occasion for that prompt.
void GameManager::UpdateObjective(int iconIndex, const std::string& heading, int totalComplete,
                                  const std::string& objective_1, const std::string& objective_2,
                                  const std::string& objective_3) {
    IslandDirector::UpdateObjective(iconIndex, heading, totalComplete, objective_1, objective_2, objective_3);
    Switch(ObjectiveHighLight.get(), true);
    if (RatingPrompt* prompt = RatingPrompt::Find(engine())) prompt->CheckRateUS();
}

// The pref makes the tutorial start once: the first closing finds 0, stores 1 and shows the panel
// half a second later, and later closings only restore the HUD.
void GameManager::DisablePopUp() {
    Switch(PopUpMessage.get(), false);
    SetHudAlpha(1);
    if (Pref(Key::isToturialPoPUpStarted) == 0) {
        PrefsManager::SetValueToPref(Key::isToturialPoPUpStarted, 1);
        ToturialPopUp(0.5f);
    }
}

// With isSingleIndex set, only the entry at index changes, and an index outside the list changes
// nothing. Otherwise index is ignored and the whole list is switched.
void GameManager::EnableDisableObject(const Objects& objects, bool isActive, int index, bool isSingleIndex) {
    if (isSingleIndex) {
        Switch(At(objects, index), isActive);
        return;
    }
    for (auto& o : objects) Switch(o.get(), isActive);
}

void GameManager::DemagePlayer() {
    if (!Player) return;
    if (auto* hub = Player->Get<survival::EntityEventHandler>()) hub->TryChangeHealth(-20);
}

// Completion is stored before the routine starts, so it stands even if the game is closed during
// the voyage. The vitals are held here because GameComplete takes the cameras off only two seconds
// later.
void GameManager::StartRaftAnim() {
    SetCanvasAlpha(HUDNavigation.get(), 0);
    PrefsManager::SetValueToPref(Key::Island_1_Completed, 1);
    HoldVitals(true);
    if (screenFader) screenFader->Play("FaderBlack");
    StartRoutine(GameComplete(), "GameComplete");
}

// Plays the departure on fixed times: 2 s of fade, 30 s of raft scene, 2 s of fade and 0.5 s of
// loading panel, so the next island starts loading 34.5 s after the call.
engine::Routine GameManager::GameComplete() {
    PrefsManager::ClearInventroy();
    co_await engine::Wait{2};
    // Must come after ClearInventroy, which would otherwise wipe it: the bone club is the one item
    // stored here for the next island.
    PrefsManager::SaveInvemtoryItems("Hotbar", "Bone Club", 1);
    SetCamerasEnabled(false);
    SetNavigationCanvasEnabled(false);
    SetCanvasAlpha(mainCanvas.get(), 0);
    Switch(AIGroup.get(), false);
    if (screenFader) screenFader->Play("FaderWhite");
    Switch(RaftObj.get(), true);
    co_await engine::Wait{30};
    if (screenFader) screenFader->Play("FaderBlack");
    co_await engine::Wait{2};
    Switch(LoadingPanel.get(), true);
    co_await engine::Wait{0.5};
    engine().scenes().LoadSceneAsync("island-2");
}

// ---------------------------------------------------------------- the monster scene

engine::Routine GameManager::BigFootCutScene(int index) {
    // The wait lets the screen go dark before the view changes; the fade back starts one second
    // after the staged scene is on.
    if (screenFader) screenFader->Play("FaderBlack");
    co_await engine::Wait{3};
    // An inventory left open would otherwise stay open during the scene.
    if (auto* inventory = survival::InventoryControllerBase::Find(engine()))
        inventory->SetState.Try(survival::InventoryState::Closed);
    SetCamerasEnabled(false);
    SetHudAlpha(0);
    Switch(AIGroup.get(), false);
    Switch(At(BigFootScene, index), true);
    co_await engine::Wait{1};
    if (screenFader) screenFader->Play("FaderWhite");
    Switch(At(BigFootScene, index), true);
    // The same index, given by the campfire spot's typeIndex, picks the staged scene and is kept
    // as the hut position.
    PrefsManager::SetValueToPref(Key::HutPlacingPosition, index);
}

// Runs the routine on the director, since the campfire spot that calls this switches itself off
// right afterwards.
void GameManager::StartBigFootCutScene(int index) { StartRoutine(BigFootCutScene(index), "BigFootCutScene"); }

// Brings play back after the monster scene: under the fade it sets the time, returns cameras, HUD
// and AI, and then moves the chain to step 4.
engine::Routine GameManager::BigFootSceneEnds() {
    if (screenFader) screenFader->Play("FaderBlack");
    co_await engine::Wait{5};
    // Midday; the time stays stopped as the campfire spot left it.
    if (timeOfDay) timeOfDay->SetNormalizedTime(0.5f);
    SetCamerasEnabled(true);
    SetHudAlpha(1);
    Switch(AIGroup.get(), true);
    if (screenFader) screenFader->Play("FaderWhite");
    // The index of the scene that played is not passed in, so all are switched off.
    for (auto& scene : BigFootScene) Switch(scene.get(), false);
    PrefsManager::SetValueToPref(Key::CurrentLevel, 4);
    // Reads the pref written just above, so the order matters. False keeps the player where the
    // scene left off instead of at the StartPoint.
    CheckGameProgress(false);
}

void GameManager::BigFootSceneCompleted() { StartRoutine(BigFootSceneEnds(), "BigFootSceneEnds"); }

// ---------------------------------------------------------------- the tutorial

void GameManager::ToturialPopUp(float delay) {
    StartRoutine(ToturialPopUpCourteen(delay), "ToturialPopUpCourteen");
}

void GameManager::EnableTutorialControls(std::initializer_list<int> groups, bool on) {
    for (int g : groups) SwitchControl(g, on);
}

// Shows the panel for the current tutorial level and sets the controls that go with it. The level
// is read after the wait, not when the call is made, so a change during the delay decides which
// panel appears.
engine::Routine GameManager::ToturialPopUpCourteen(float delay) {
    co_await engine::Wait{static_cast<double>(delay)};
    if (Pref(Key::isToturialCompleted) == 1) co_return;
    Switch(ToturialParentObject.get(), true);
    // Every panel goes off first, so at most one is left showing.
    for (auto& panel : toturial) Switch(panel.get(), false);
    const int level = Pref(Key::ToturialLevel);
    if (level > 16) co_return;
    Switch(At(toturial, level), true);
    if (level == 0) {
        // The first panel moves the level on by itself, so the next call shows panel 1.
        PrefsManager::SetValueToPref(Key::ToturialLevel, 1);
    } else if (level <= 3) {
        // Controls open up in bands: level 2 switches on group 0, level 5 groups 0 and 1, level 9
        // all of them. Levels 10 and 12 to 15 change only the panel and leave the controls as they
        // were.
        EnableTutorialControls({0}, true);
    } else if (level <= 8) {
        EnableTutorialControls({0, 1}, true);
    } else if (level == 9) {
        for (auto& c : PlayerControll) Switch(c.get(), true);
    } else if (level == 11) {
        EnableTutorialControls({0}, false);
    } else if (level == 16) {
        EnableTutorialControls({0, 1}, true);
        // Called by name, so the string has to match the Op registered in Reflect.
        CallLater("TutComplete", 2);
    }
}

// Maps an id to a tutorial action. Ids 0, 1, 4, 5 and 6 move the tutorial to levels 5, 3, 12, 13
// and 14; ids 2, 3 and 7 close the inventory without touching the level. Unknown ids do nothing.
void GameManager::OpenInventory(int id) {
    auto setState = [this](survival::InventoryState state) {
        if (auto* inventory = survival::InventoryControllerBase::Find(engine()))
            inventory->SetState.Try(state);
    };
    // Stores the level before asking for the panel, because the routine looks it up in the pref.
    auto level = [this](int value) {
        PrefsManager::SetValueToPref(Key::ToturialLevel, value);
        ToturialPopUp(0);
    };
    switch (id) {
        case 0:
            setState(survival::InventoryState::Normal);
            level(5);
            break;
        case 1:
            level(3);
            break;
        case 2:
            setState(survival::InventoryState::Closed);
            SwitchControl(6, false);
            break;
        case 3:
            setState(survival::InventoryState::Closed);
            SwitchControl(6, false);
            MessagePopUp(1, 0, "Good! You Learned how to craft new Items!", true);
            break;
        case 4:
            setState(survival::InventoryState::Normal);
            level(12);
            break;
        case 5:
        case 6:
            level(id == 5 ? 13 : 14);
            engine().log.Info("<color=orange>Open Inventory with ID =" + std::to_string(id) + "</color>");
            break;
        case 7:
            setState(survival::InventoryState::Closed);
            break;
        default:
            break;
    }
}

// Moves the tutorial to level 8 once the tool is dragged. Panel 7 is hidden here because the
// routine clears the panels only after its 3 s wait.
void GameManager::ToturalDragStoneHatch() {
    PrefsManager::SetValueToPref(Key::ToturialLevel, 8);
    Switch(At(toturial, 7), false);
    ToturialPopUp(3);
    engine().log.Info("Graged Tool To HotBar");
}

void GameManager::TutorialDragCampfire() {
    engine().log.Info("</color=orange> DRAG CAMPFIRE</color>");
    PrefsManager::SetValueToPref(Key::ToturialLevel, 15);
    // Here 16 is a delay in seconds, not a level: panel 15 appears after that time, and panel 14
    // is hidden at once so it does not linger meanwhile.
    ToturialPopUp(16);
    Switch(At(toturial, 14), false);
    MessagePopUp(1, 0, "Now Wait Till Campfire is Crafted!", false);
}

// Reached by the delayed call two seconds after panel 16 is shown.
void GameManager::TutComplete() { MessagePopUp(0, 2, "Now Equip the crafted campfire and Place it.", true); }

}  // namespace castaway
