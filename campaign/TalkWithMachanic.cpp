/*
 * Stages what follows a conversation: enabling the object types the story lines, and when the last
 * one is done `cutSceneId` picks the ending. Both endings swap characters behind a timed fade,
 * give the canvas back through ManagerIsland2 and finish by switching `ParentObj` off. The
 * director is looked up at each use and skipped when absent.
 */
#include "campaign/TalkWithMachanic.h"

#include "campaign/DialogeStory.h"
#include "campaign/ManagerIsland2.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {

void Fade(engine::Engine& e, const char* state) {
    ManagerIsland2* d = ManagerIsland2::Instance(e);
    if (d && d->screenFader) d->screenFader->Play(state);
}

}  // namespace

void TalkWithMachanic::Reflect(engine::TypeBuilder<TalkWithMachanic>& t) {
    t.Field("txt", &TalkWithMachanic::txt)
        .Field("story", &TalkWithMachanic::story)
        .Field("textTimer", &TalkWithMachanic::textTimer)
        .Field("machanicAI", &TalkWithMachanic::machanicAI)
        .Field("MachanicPlayerFollow", &TalkWithMachanic::MachanicPlayerFollow)
        .Field("ParentObj", &TalkWithMachanic::ParentObj)
        .Field("cutSceneId", &TalkWithMachanic::cutSceneId)
        .Op("PlayTextMaster", &TalkWithMachanic::PlayTextMaster)
        .Op("RunMachanic", &TalkWithMachanic::RunMachanic)
        .Op("MachanicFollowPlayer", &TalkWithMachanic::MachanicFollowPlayer);
}

void TalkWithMachanic::OnEnable() {
    Fade(engine(), "FaderWhite");
    StartRoutine(PlayTextMaster(), "PlayTextMaster");
}

engine::Routine TalkWithMachanic::PlayTextMaster() {
    // Waiting on the typing routine holds the ending back until the text is finished. An id other
    // than 1 or 2 starts no ending, so the scene stays as it is.
    co_await StartRoutine(TypeLines(txt, story, textTimer));
    if (auto* image = object().Get<engine::Image>()) image->SetEnabled(false);
    if (cutSceneId == 1) StartRoutine(RunMachanic(), "RunMachanic");
    if (cutSceneId == 2) StartRoutine(MachanicFollowPlayer(), "MachanicFollowPlayer");
}

engine::Routine TalkWithMachanic::RunMachanic() {
    Fade(engine(), "FaderBlack");
    co_await engine::Wait{1.5};
    Fade(engine(), "FaderWhite");
    if (machanicAI) {
        // The flags are set first because Activate and SpawnNPC read them: `standWatch` must be
        // false for SpawnNPC to choose the patrol. SpawnNPC stops running routines before it
        // starts new ones, so the two calls leave one loop behind.
        machanicAI->walkOnPatrol = true;
        machanicAI->standWatch = false;
        machanicAI->Activate();
        machanicAI->SpawnNPC();
    }
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine())) d->EnableDisableCanvas(true, 1);
    co_await engine::Wait{1.5};
    if (machanicAI)
        if (engine::Object* second = machanicAI->object().GetChild(1)) second->SwitchOn(true);
    if (ParentObj) ParentObj->SwitchOn(false);
}

engine::Routine TalkWithMachanic::MachanicFollowPlayer() {
    Fade(engine(), "FaderBlack");
    co_await engine::Wait{1.5};
    Fade(engine(), "FaderWhite");
    // The follower takes over the mechanic's position before it is switched on and the mechanic
    // off, so the swap happens on the spot.
    if (MachanicPlayerFollow && machanicAI)
        MachanicPlayerFollow->SetPosition(machanicAI->object().Position());
    if (MachanicPlayerFollow) MachanicPlayerFollow->SwitchOn(true);
    if (machanicAI) machanicAI->object().SwitchOn(false);
    if (ManagerIsland2* d = ManagerIsland2::Instance(engine())) {
        d->EnableDisableCanvas(true, 1);
        d->MessagePopUp(1, 7, "NOW MECHANIC WILL FOLLOW YOU, GET BACK TO DOCK", true);
        d->UpdateObjective(6, "goto boat base", 6,
                           "Machanic Will Follow You, go bact to boat to repair engin", "", "");
    }
    PrefsManager::SetValueToPref(Constants::Key::CurrentLevelIsland_2, 7);
    if (ParentObj) ParentObj->SwitchOn(false);
}

}  // namespace castaway
