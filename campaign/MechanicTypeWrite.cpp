/*
 * Plays the mechanic's dialogue page by page and carries out the answer. Type starts PrintText,
 * which types a page, waits and hands over to AfterStory. Two flags set by SelectChoice decide
 * what AfterStory does: with neither set it offers the answers, otherwise it sends the mechanic
 * running or makes him follow. The flags must be set before the page is typed, because they are
 * read only after it ends.
 */
#include "campaign/MechanicTypeWrite.h"

#include "campaign/ManagerIsland2.h"
#include "campaign/TriggerHandler.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void MechanicTypeWrite::Reflect(engine::TypeBuilder<MechanicTypeWrite>& t) {
    t.Field("txt", &MechanicTypeWrite::txt)
        .Field("storyStrings", &MechanicTypeWrite::storyStrings)
        .Field("choiceToEnable", &MechanicTypeWrite::choiceToEnable)
        .Field("TextPrinterObj", &MechanicTypeWrite::TextPrinterObj)
        .Field("ParentObjToDisable", &MechanicTypeWrite::ParentObjToDisable)
        .Field("textTimer", &MechanicTypeWrite::textTimer)
        .Field("machanicAI", &MechanicTypeWrite::machanicAI)
        .Field("MachanicPlayerFollow", &MechanicTypeWrite::MachanicPlayerFollow)
        .Field("machanicBoatIndicator", &MechanicTypeWrite::machanicBoatIndicator)
        .Field("isAwake", &MechanicTypeWrite::isAwake)
        .Field("isRunMachanic", &MechanicTypeWrite::isRunMachanic)
        .Field("isMachanicFollowPlayer", &MechanicTypeWrite::isMachanicFollowPlayer)
        .Op("SelectChoice", &MechanicTypeWrite::SelectChoice);
}

// A page outside storyStrings types no lines but still goes through PrintText, so the answers or
// the outcome follow anyway. Only the first set in choiceToEnable is ever offered; with none, a
// null is passed on and skipped later.
void MechanicTypeWrite::Type(int page) {
    if (TextPrinterObj) TextPrinterObj->SwitchOn(true);
    std::vector<std::string> lines;
    if (page >= 0 && static_cast<std::size_t>(page) < storyStrings.size())
        lines = storyStrings[static_cast<std::size_t>(page)].story;
    engine::Ref<engine::Object> set(choiceToEnable.empty() ? nullptr : choiceToEnable[0].get());
    StartRoutine(PrintText(std::move(lines), set), "PrintText");
}

void MechanicTypeWrite::OnEnable() {
    if (isAwake) return;
    // Every meeting offers the answers again: the last one's outcome is not this one's.
    isRunMachanic = isMachanicFollowPlayer = false;
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    if (d && d->screenFader) d->screenFader->Play("FaderWhite");
    Type(0);
}

// Every answer set is hidden first. A sets the run flag and types page 1, B sets the follow flag
// and types page 2, and D follows too but replays page 0. C fails the run at once, with no page
// typed, and closes the talk itself because AfterStory is not reached. Any other string only hides
// the answers.
void MechanicTypeWrite::SelectChoice(std::string ChoiceType) {
    for (auto& set : choiceToEnable)
        if (set) set->SwitchOn(false);
    if (ChoiceType == "A") {
        isRunMachanic = true;
        Type(1);
    } else if (ChoiceType == "B") {
        isMachanicFollowPlayer = true;
        Type(2);
    } else if (ChoiceType == "C") {
        engine().log.Info("Here");
        if (ControllEnableDisable* hud = ControllEnableDisable::Instance(engine()))
            hud->GameFailed("You kill the Mechanic");
        if (ManagerIsland2* d = ManagerIsland2::Instance(engine()); d && d->mainCanvas)
            if (auto* g = d->mainCanvas->Get<engine::CanvasGroup>()) g->alpha = 1;
        if (ParentObjToDisable) ParentObjToDisable->SwitchOn(false);
    } else if (ChoiceType == "D") {
        isMachanicFollowPlayer = true;
        Type(0);
    }
}

// The lines and the answer set are taken by value because the routine outlives its caller;
// references could dangle after the first wait. Typing finishes completely before the 2 s pause
// begins.
engine::Routine MechanicTypeWrite::PrintText(std::vector<std::string> storyText,
                                             engine::Ref<engine::Object> Option) {
    co_await StartRoutine(TypeLines(txt, std::move(storyText), textTimer));
    co_await engine::Wait{2};
    StartRoutine(AfterStory(Option), "AfterStory");
    if (TextPrinterObj) TextPrinterObj->SwitchOn(false);
}

engine::Routine MechanicTypeWrite::AfterStory(engine::Ref<engine::Object> option) {
    // No outcome chosen yet, so this was the opening page: show the answers and stop, leaving the
    // dialogue's parent object on for SelectChoice.
    if (!isRunMachanic && !isMachanicFollowPlayer) {
        if (option) option->SwitchOn(true);
        co_return;
    }
    auto fade = [this](const char* state) {
        ManagerIsland2* d = ManagerIsland2::Instance(engine());
        if (d && d->screenFader) d->screenFader->Play(state);
    };
    fade("FaderBlack");
    co_await engine::Wait{1.5};
    fade("FaderWhite");
    // Looked up afresh, since the manager may have changed during the wait.
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    if (isRunMachanic) {
        if (machanicAI) {
            // The patrol settings are in place before the mechanic is activated and spawned.
            machanicAI->walkOnPatrol = true;
            machanicAI->standWatch = false;
            machanicAI->Activate();
            machanicAI->SpawnNPC();
        }
        if (d) d->EnableDisableCanvas(true, 1);
        // Let go, he can still be caught up with where he stops: his talk zone takes the player
        // again once he has stepped out of it.
        if (machanicAI)
            if (engine::Object* second = machanicAI->object().GetChild(1)) {
                second->SwitchOn(true);
                if (auto* talk = second->Get<TriggerHandler>()) talk->ArmOnceLeft();
            }
    } else {
        // The follower is a separate object: it is moved to the mechanic's spot before being
        // switched on, then the original is switched off, so he seems to stay where he was.
        if (MachanicPlayerFollow && machanicAI)
            MachanicPlayerFollow->SetPosition(machanicAI->object().Position());
        if (MachanicPlayerFollow) MachanicPlayerFollow->SwitchOn(true);
        if (machanicAI) machanicAI->object().SwitchOn(false);
        if (d) {
            d->EnableDisableCanvas(true, 1);
            d->MessagePopUp(1, 7, "Now Machanic Will Follow You, get bact to dock to repair the boat engin",
                            true);
            d->UpdateObjective(6, "goto boat base", 6,
                               "Machanic Will Follow You, go bact to boat to repair engin", "", "");
        }
        // Step 7 makes the manager's Update bring on group 7. Its texts are not shown by that, so
        // the popup and the objective, with 6 as icon and count like row 7, are given above.
        PrefsManager::SetValueToPref(Constants::Key::CurrentLevelIsland_2, 7);
        if (machanicBoatIndicator) machanicBoatIndicator->SwitchOn(true);
    }
    // Both outcomes end here, with the dialogue's parent object switched off only after all other
    // work is done.
    if (ParentObjToDisable) ParentObjToDisable->SwitchOn(false);
}

}  // namespace castaway
