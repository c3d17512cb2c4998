/*
 * Stages a zone's scene when the player walks into its volume: OnTriggerEnter picks the case from
 * triggerID, starts the fade, queues object switches through Later and leaves the timed remainder
 * to a routine. The routines look up ManagerIsland2 at the moment of use and drive the HUD, popups
 * and objectives through it, while progress goes to PrefsManager. The HUD's alpha is shared
 * between zones: at 0 it marks the player as held, and a zone that is entered or enabled meanwhile
 * switches its volume off and polls until he is outside and free.
 */
#include "campaign/TriggerHandler.h"

#include <cmath>

#include "campaign/ManagerIsland2.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using Key = Constants::Key;

void TriggerHandler::Reflect(engine::TypeBuilder<TriggerHandler>& t) {
    t.Field("triggerID", &TriggerHandler::triggerID)
        .Field("ObjectToEnalbe", &TriggerHandler::ObjectToEnalbe)
        .Field("ObjectToDisable", &TriggerHandler::ObjectToDisable)
        .Field("TriggerCollder", &TriggerHandler::TriggerCollder);
}

void TriggerHandler::Later(float wait, const Objects& objects, bool state) {
    StartRoutine(EnableObject(wait, objects, state));
}

// Takes the list by value, so the routine's frame owns a copy that outlives the caller's reference
// during the wait. A wait of 0 still means the next frame, not at once.
engine::Routine TriggerHandler::EnableObject(float wait, Objects objects, bool state) {
    if (wait > 0)
        co_await engine::Wait{wait};
    else
        co_await engine::NextFrame{};
    for (auto& o : objects)
        if (o) o->SwitchOn(state);
}

void TriggerHandler::Fader(const char* state) {
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    if (d && d->screenFader) d->screenFader->Play(state);
}

engine::Collider* TriggerHandler::Volume() {
    return TriggerCollder ? TriggerCollder.get() : object().Get<engine::Collider>();
}

void TriggerHandler::VolumeOff() {
    if (engine::Collider* volume = Volume()) volume->SetEnabled(false);
}

// Answers false when the volume is not a box or the player is missing or switched off, so such a
// zone counts him as outside.
bool TriggerHandler::PlayerInside() {
    auto* box = dynamic_cast<physics::BoxCollider*>(Volume());
    engine::Object* player = engine().FindTagged("Player");
    auto* body = player ? player->GetBelow<physics::CharacterController>() : nullptr;
    if (!box || !body || !player->isOnInTree()) return false;
    // The player's capsule against the box, in the box's frame: touching counts as inside.
    engine::Vec3 middle = box->object().InverseTransformPoint(body->WorldCenter()) - box->center;
    engine::Vec3 half = box->size * 0.5f;
    const float radius = body->WorldRadius();
    const float reach = body->WorldHeight() / 2;
    // Each axis is tested alone, with the box grown by the capsule's size: a box 4 wide and a
    // radius of 0.5 take him in up to 2.5 from the middle. At the corners this reaches slightly
    // further than the round capsule does.
    return std::abs(middle.x) <= half.x + radius && std::abs(middle.z) <= half.z + radius &&
           std::abs(middle.y) <= half.y + reach;
}

// Only an alpha of exactly 0 counts as held, which is the value case 1 assigns; a half-faded HUD,
// or none at all, leaves the player free.
bool TriggerHandler::PlayerHeld() {
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    auto* hud = d && d->mainCanvas ? d->mainCanvas->Get<engine::CanvasGroup>() : nullptr;
    return hud && hud->alpha == 0;
}

void TriggerHandler::ArmOnceLeft() { StartRoutine(ArmWhenPlayerLeaves(), "ArmWhenPlayerLeaves"); }

engine::Routine TriggerHandler::ArmWhenPlayerLeaves() {
    // Both conditions must hold in the same check. Leaving the box during a scene is not enough,
    // because the HUD has to be back as well.
    co_await engine::WaitUntil{[this] { return !PlayerInside() && !PlayerHeld(); }};
    if (engine::Collider* volume = Volume()) volume->SetEnabled(true);
}

void TriggerHandler::OnEnable() {
    // With the player outside and free the volume keeps whatever state it already had; nothing is
    // switched on here.
    if (!PlayerInside() && !PlayerHeld()) return;
    VolumeOff();
    ArmOnceLeft();
}

void TriggerHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Player") return;
    // The entry is put off rather than dropped: the volume goes off now and comes back once he has
    // left, so he has to walk in again to start the scene.
    if (PlayerHeld()) {
        VolumeOff();
        ArmOnceLeft();
        return;
    }
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    switch (triggerID) {
        // No routine switches this volume off, so walking in again repeats the warning.
        case 0:
            if (d)
                d->MessagePopUp(
                    1, 4,
                    "Do not use any weapon. avoid killing tribe people, use stair to reach the top and meet "
                    "tribe master",
                    true);
            Later(1, ObjectToEnalbe, true);
            Later(1.2f, ObjectToDisable, false);
            break;
        case 1:
            Later(1, ObjectToDisable, false);
            StartRoutine(MasterCutScenePLay(), "MasterCutScenePLay");
            // Hiding the HUD also makes PlayerHeld true for the other zones until something raises
            // the alpha again; the end of the talk in TyperWriter does so.
            if (d && d->mainCanvas)
                if (auto* g = d->mainCanvas->Get<engine::CanvasGroup>()) g->alpha = 0;
            Fader("FaderBlack");
            break;
        case 2:
            Fader("FaderBlack");
            Later(1, ObjectToDisable, false);
            StartRoutine(RepairBoatPlayer(), "RepairBoatPlayer");
            break;
        case 3:
        case 4:
        case 5:
            // The three zones share the fade and the object switches one second in; just the
            // routine that follows differs.
            Fader("FaderBlack");
            Later(1, ObjectToEnalbe, true);
            Later(1, ObjectToDisable, false);
            if (triggerID == 3) StartRoutine(TalkWithMachanic(), "TalkWithMachanic");
            if (triggerID == 4) StartRoutine(RepairBoatMachanic(), "RepairBoatMachanic");
            if (triggerID == 5) StartRoutine(GameComplete(), "GameComplete");
            break;
        default:
            break;
    }
}

engine::Routine TriggerHandler::MasterCutScenePLay() {
    VolumeOff();
    // The cameras go off three seconds in, well after the black fade began and the one-second
    // switch-off from OnTriggerEnter, and the scene's objects follow on the next frame.
    co_await engine::Wait{3};
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine())) d->SetCamerasEnabled(false);
    Later(0, ObjectToEnalbe, true);
    Fader("FaderWhite");
}

engine::Routine TriggerHandler::RepairBoatPlayer() {
    VolumeOff();
    co_await engine::Wait{2};
    Later(0, ObjectToEnalbe, true);
    Fader("FaderWhite");
    // The popup comes 17 s after the start (2 + 15), and the scene's objects go off one second
    // after that.
    co_await engine::Wait{15};
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    if (d) {
        d->MessagePopUp(
            1, 6, "OH, THE MOTOR ENGINE OF THE BOAT IS BROKEN, YOU HAVE TO FIND THE MECHANICE TO FIX IT",
            true);
        d->UpdateObjective(5, "Find Machanic", 5, "Find machanic to repair boat engin to leave home", "", "");
    }
    // The step is stored even without a director; the popup, the objective and the progress check
    // are what depend on one. Storing comes before CheckGameProgress, so a check that reads the
    // step finds the new one.
    PrefsManager::SetValueToPref(Key::CurrentLevelIsland_2, 6);
    if (d) d->CheckGameProgress(false);
    Later(1, ObjectToEnalbe, false);
}

engine::Routine TriggerHandler::TalkWithMachanic() {
    VolumeOff();
    co_await engine::Wait{1};
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine())) d->EnableDisableCanvas(false, 0);
    Fader("FaderBlack");
}

engine::Routine TriggerHandler::RepairBoatMachanic() {
    VolumeOff();
    co_await engine::Wait{1.5};
    Fader("FaderWhite");
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine())) d->EnableDisableCanvas(false, 0);
    co_await engine::Wait{16};
    Fader("FaderBlack");
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    if (d) {
        d->MessagePopUp(1, 0, "MECHANIC DID THE GREAT JOB, FIND 5 OIL CANS FROM DIFFERENT COLONIES", true);
        d->UpdateObjective(7, "Find oil can", 7,
                           "find 5 oil cans from different coloney and get back to dock", "", "");
    }
    PrefsManager::SetValueToPref(Key::CurrentLevelIsland_2, 8);
    if (d) d->CheckGameProgress(false);
    Later(0, ObjectToEnalbe, false);
    if (d && d->machanicfollower) d->machanicfollower->SwitchOn(false);
    // Gives the next-frame switch-off queued by Later time to run before this object itself is
    // switched off at the end.
    co_await engine::Wait{0.5};
    // Looked up again because the pointer from before the wait may no longer be good.
    if (ManagerIsland2* again = ManagerIsland2::Instance(engine())) again->EnableDisableCanvas(true, 1);
    Fader("FaderWhite");
    object().SwitchOn(false);
}

engine::Routine TriggerHandler::GameComplete() {
    // Staged once, as the other scenes are.
    VolumeOff();
    co_await engine::Wait{0.5};
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine())) d->SetCamerasEnabled(false);
    Fader("FaderWhite");
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine())) d->EnableDisableCanvas(false, 0);
    co_await engine::Wait{15};
    Fader("FaderBlack");
    co_await engine::Wait{2};
    Fader("FaderWhite");
    // Reached 17.5 s after the start (0.5 + 15 + 2); leaving earlier means the completion is not
    // stored by this routine.
    PrefsManager::Store(engine()).SetInt(Key::isGameCompleted, 1);
    if (ControllEnableDisable* hud = ControllEnableDisable::Instance(engine()))
        if (hud->completePanel) hud->completePanel->SwitchOn(true);
}

}  // namespace castaway
