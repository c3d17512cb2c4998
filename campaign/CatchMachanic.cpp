/*
 * Fades to black when the player enters the trigger, and two seconds later hides the canvas, sets
 * the AI on watch and switches the staged scene on while the view fades back.
 */
#include "campaign/CatchMachanic.h"

#include "campaign/ManagerIsland2.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

namespace castaway {

void CatchMachanic::Reflect(engine::TypeBuilder<CatchMachanic>& t) {
    t.Field("machanicAI", &CatchMachanic::machanicAI)
        .Field("CutScene_2", &CatchMachanic::CutScene_2)
        .Op("StartCutScene", &CatchMachanic::StartCutScene);
}

void CatchMachanic::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Player" || started_) return;
    started_ = true;
    StartRoutine(StartCutScene(), "StartCutScene");
}

engine::Routine CatchMachanic::StartCutScene() {
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    if (d && d->screenFader) d->screenFader->Play("FaderBlack");
    co_await engine::Wait{2};
    // Looked up again, because the director may have gone during the wait and the earlier pointer
    // would then dangle.
    d = ManagerIsland2::Instance(engine());
    if (d) {
        d->EnableDisableCanvas(false, 0);
        if (d->screenFader) d->screenFader->Play("FaderWhite");
    }
    if (machanicAI) {
        machanicAI->walkOnPatrol = false;
        machanicAI->standWatch = true;
        machanicAI->Activate();
        machanicAI->SpawnNPC();
    }
    if (CutScene_2) CutScene_2->SwitchOn(true);
    // Kept last, since this routine runs on the very object it switches off.
    object().SwitchOn(false);
}

}  // namespace castaway
