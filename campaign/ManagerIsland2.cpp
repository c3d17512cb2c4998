/*
 * Runs the second island from one stored number, the step under CurrentLevelIsland_2. On start,
 * CheckGameProgress applies that step in full: content group, player position, then the table
 * row's objective, popup and event along with the step's markers. During play other code writes
 * the number and Update only switches on the matching group, so the methods that end a stage show
 * their own texts and markers. Both paths record the step in shownStep_, which keeps Update from
 * repeating work already done.
 */
#include "campaign/ManagerIsland2.h"

#include <array>

#include "campaign/DirectorParts.h"
#include "campaign/IslandTwoFrameworkHooks.h"
#include "campaign/PopUpHandler.h"
#include "inventory/Slot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "shell/state/AdsService.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using director::At;
using director::Switch;

namespace {

using Key = Constants::Key;

using Row = ManagerIsland2::StepRow;
using Objective = ManagerIsland2::StepObjective;
using Popup = ManagerIsland2::StepPopup;

// The index is the step number, so a row's position matters and inserting one shifts the stored
// progress of every later step. An objective's first number trails its index by one: row 8 holds
// 7, shown both as icon 7 and as 7 done. Row 0 is empty because the intro stands in for it, and
// row 9 has no objective because CheckGameProgress fills the panel through AllOilCansObjective.
const std::array<Row, 10> kSteps = {{
    {std::nullopt, std::nullopt, nullptr},
    {Objective{0, "kill guard",
               "there is a tribe here on the island, two guards are patroling. take them down.", ""},
     std::nullopt, "iland_2_1_killguard"},
    {Objective{1, "Craft weapon", "Craft more weapon to fight with tribes and kill them", ""}, std::nullopt,
     "iland_2_2_craft_weapons"},
    {Objective{2, "Craft Leather cloth",
               "wear Leather cloth to look like tribes and meet with master to get maps to go home", ""},
     std::nullopt, "iland_2_3_craft_cloth"},
    {Objective{3, "Meet With Master", "GREAT JOB, FOLLOW THE POINTER LOCATION TO MEET WITH MASTER",
               "before entering into tribe master camp, hide all your weapon."},
     std::nullopt, "iland_2_4_MeetMaster"},
    {Objective{4, "Find Boat Base",
               "OH, THE MOTOR ENGINE OF THE BOAT IS BROKEN, YOU HAVE TO FIND THE MECHANICE TO FIX IT", ""},
     std::nullopt, "iland_2_5_findboat"},
    {Objective{5, "Find Machanic", "Find Machanic in people coloney to repair boat", ""}, std::nullopt,
     "iland_2_6_find_machanic"},
    {Objective{6, "goto boat base", "Machanic Will Follow You, get bact to dock to repair the boat engin",
               ""},
     std::nullopt, nullptr},
    {Objective{7, "Find oil can", "find 5 oil cans from different coloney and get back to dock", ""},
     std::nullopt, "iland_2_8_find_oil_can"},
    {std::nullopt, Popup{0, 7, "you have collected all oil cans, find boat to go home", true},
     "iland_2_4_GameComplete"},
}};

}  // namespace

// These members are defined here because the header only forward-declares IslandTwoFrameworkHooks,
// and unique_ptr needs the full type to delete it.
ManagerIsland2::HooksBox::HooksBox() = default;
// A copy starts with no hooks, since they cannot be copied and belong to one manager. This is also
// what lets the manager's defaulted copy constructor compile; the copy gets its own hooks in
// Awake.
ManagerIsland2::HooksBox::HooksBox(const HooksBox&) {}
ManagerIsland2::HooksBox::~HooksBox() = default;
ManagerIsland2::~ManagerIsland2() = default;

void ManagerIsland2::Reflect(engine::TypeBuilder<ManagerIsland2>& t) {
    t.Base<IslandDirector>()
        .Field("masterBaseIndicator", &ManagerIsland2::masterBaseIndicator)
        .Field("BoatIndicator", &ManagerIsland2::BoatIndicator)
        .Field("BoatIndicatorGameComplete", &ManagerIsland2::BoatIndicatorGameComplete)
        .Field("machanicIndicator", &ManagerIsland2::machanicIndicator)
        .Field("machanicBoatIndicator", &ManagerIsland2::machanicBoatIndicator)
        .Field("machanicAI", &ManagerIsland2::machanicAI)
        .Field("machanicfollower", &ManagerIsland2::machanicfollower)
        .Op("MasterSceneComplete", &ManagerIsland2::MasterSceneComplete)
        .Op("EnableDisableCanvas", &ManagerIsland2::EnableDisableCanvas)
        .Op("CollectOilCansObjective", &ManagerIsland2::CollectOilCansObjective);
}

ManagerIsland2* ManagerIsland2::Instance(engine::Engine& e) {
    return engine::InstanceCache<ManagerIsland2>::FindInScenes(e);
}

ManagerIsland2* ManagerIsland2::Instance() { return engine::InstanceCache<ManagerIsland2>::FindInScenes(); }

// Returns null outside 0 to 9, so callers must check. A row found lives in the constant table and
// stays valid for the whole run.
const ManagerIsland2::StepRow* ManagerIsland2::Step(int step) {
    if (step < 0 || step >= static_cast<int>(kSteps.size())) return nullptr;
    return &kSteps[static_cast<std::size_t>(step)];
}

void ManagerIsland2::Awake() { hooks_.hooks = std::make_unique<IslandTwoFrameworkHooks>(engine()); }

void ManagerIsland2::SwitchOnMasterBaseMarker() { Switch(masterBaseIndicator.get(), true); }

// Passing true puts the player at the step's StartPoint. The builder watch begun here is ended in
// OnDestroy.
void ManagerIsland2::Start() {
    engine().app.sleepTimeout = engine::Application::NeverSleep;
    CheckGameProgress(true);
    WatchBuilder();
}

// Stops the builder watch first, then drops the hooks and with them the pickup listener, and last
// gives up this manager's entry in the instance cache that Instance searches.
void ManagerIsland2::OnDestroy() {
    StopWatchingBuilder();
    hooks_.hooks.reset();
    engine::InstanceCache<ManagerIsland2>::Release(*this);
}

void ManagerIsland2::LogEvent(const std::string& name) {
    if (AdsService* ads = AdsService::Find(engine())) ads->LogEvent(name);
}

void ManagerIsland2::SetCanvasAlpha(engine::Object* o, float alpha) {
    if (!o) return;
    if (auto* g = o->Get<engine::CanvasGroup>()) g->alpha = alpha;
}

// HoldVitals gets the opposite flag: turning the cameras off passes true, turning them on passes
// false. Callers that switch the view therefore switch the vitals too.
void ManagerIsland2::SetCamerasEnabled(bool enabled) {
    if (PLayerCamera) PLayerCamera->SetEnabled(enabled);
    if (WeaponCamera) WeaponCamera->SetEnabled(enabled);
    HoldVitals(!enabled);
}

void ManagerIsland2::Update() {
    // Most of the chain's moves (the guards, the step zone, the worn set, the follower, the oil
    // cans) only write the step; its content (the zones that move it on) comes on with it, so
    // the island plays on without a relaunch.
    const int s = PrefsManager::GetValueFromPref(Key::CurrentLevelIsland_2);
    // Acts only when the number changes. If shownStep_ is 1 and the stored step becomes 2, group 2
    // comes on once; group 1 is not switched off here, and no objective, popup or event follows.
    if (s == shownStep_) return;
    shownStep_ = s;
    Switch(At(Levels, s), true);
}

// Applies the stored step from scratch. The group and the player's place need no table row, so
// they are handled before the row is looked up; without a row the method ends there, with no
// texts, markers or event.
void ManagerIsland2::CheckGameProgress(bool changePlayerPosition) {
    const int s = PrefsManager::GetValueFromPref(Key::CurrentLevelIsland_2);
    engine::Object* group = At(Levels, s);
    Switch(group, true);
    // Recorded at once so that the next Update does not take this step for a new one.
    shownStep_ = s;
    if (changePlayerPosition && group && Player) {
        // Only the place: the player keeps facing the way the last scene left him.
        if (engine::Object* start = group->FindChild("StartPoint"))
            Player->SetPosition(start->Position());
        else
            engine().log.Warning("Step " + std::to_string(s) + " has no \"StartPoint\"");
    }
    const StepRow* row = Step(s);
    if (!row) return;
    // The icon number is passed a second time as the done count: step 3 shows icon 2 and 2 done.
    if (row->objective)
        UpdateObjective(row->objective->icon, row->objective->heading, row->objective->icon,
                        row->objective->line1, row->objective->line2, "");
    if (row->popup) MessagePopUp(row->popup->delay, row->popup->picture, row->popup->text, row->popup->ad);
    // Markers and scene changes the table cannot hold. Steps 1, 2, 3 and 8 need none and fall to
    // the default.
    switch (s) {
        case 0:
            // The intro hides the HUD and turns the cameras off while its own animation object is
            // on; CameraAnimationDisable undoes all three.
            SetCamerasEnabled(false);
            SetCanvasAlpha(HUDNavigation.get(), 0);
            Switch(StartCameraAnimation.get(), true);
            break;
        case 4:
            Switch(masterBaseIndicator.get(), true);
            break;
        case 5:
            Switch(BoatIndicator.get(), true);
            break;
        case 6:
            Switch(machanicAI.get(), true);
            Switch(machanicIndicator.get(), true);
            break;
        case 7:
            Switch(machanicfollower.get(), true);
            Switch(machanicBoatIndicator.get(), true);
            break;
        case 9:
            AllOilCansObjective();
            Switch(BoatIndicatorGameComplete.get(), true);
            break;
        default:
            break;
    }
    // Rows 0 and 7 carry a null name and log nothing.
    if (row->event) LogEvent(row->event);
}

// Ends the intro by reversing what step 0 set up, then moves the island to step 1.
// CheckGameProgress does not run again, so the objective is set by hand below, while Update
// notices the change from 0 to 1 and switches on group 1.
void ManagerIsland2::CameraAnimationDisable() {
    SetCamerasEnabled(true);
    SetCanvasAlpha(HUDNavigation.get(), 1);
    Switch(StartCameraAnimation.get(), false);
    Switch(PopUpMessage.get(), true);
    if (PopUpMessage)
        if (auto* handler = PopUpMessage->Get<PopUpHandler>())
            handler->ShowMessage(0,
                                 "all you gathered resources were lost on the island. you have only bone "
                                 "club, go and collect resources",
                                 true);
    PrefsManager::SetValueToPref(Key::CurrentLevelIsland_2, 1);
    UpdateObjective(0, "kill guard", 0,
                    "there is a tribe here on the island, two guards are patroling. take them down. ", "",
                    "");
}

// Shows the popup, objective and boat marker without writing the step, so this call alone gives
// Update nothing to react to.
void ManagerIsland2::MasterSceneComplete() {
    MessagePopUp(1, 5, "WONDERFUL JOB, NOW YOU HAVE MAPS FOLLOW THE ARROW AND GET TO BEACH, FIND THE BOAT",
                 true);
    UpdateObjective(0, "Find Boat Base", 4, "Find Boat Base Area to get Boat to leave island", "", "");
    Switch(BoatIndicator.get(), true);
}

// The two arguments are independent: alpha fades the main canvas and the navigation HUD, while
// check drives the cameras and, through them, the vitals.
void ManagerIsland2::EnableDisableCanvas(bool check, float alpha) {
    SetCanvasAlpha(mainCanvas.get(), alpha);
    SetCanvasAlpha(HUDNavigation.get(), alpha);
    SetCamerasEnabled(check);
}

// Repeats the popup, objective and marker that CheckGameProgress gives at step 9, so finishing the
// hunt in play looks the same as loading there. Keep the popup text in line with row 9.
void ManagerIsland2::CollectOilCansObjective() {
    MessagePopUp(0, 7, "you have collected all oil cans, find boat to go home", true);
    AllOilCansObjective();
    Switch(BoatIndicatorGameComplete.get(), true);
}

void ManagerIsland2::AllOilCansObjective() {
    // The cans are in: the panel leaves the hunt for them and points to the boat, to the end.
    UpdateObjective(7, "Find the boat to go home", 8, "you have collected all oil cans, find boat to go home",
                    "", "");
}

}  // namespace castaway
