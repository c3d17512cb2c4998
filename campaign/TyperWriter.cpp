/*
 * Runs a branching talk: Type starts a page together with the answer set that belongs to it,
 * PrintText types the page, and AfterStory either offers those answers or plays an ending.
 * SelectChoice maps the answer code to the next page and raises the flag of an ending, which
 * AfterStory reads once the typing is done. The flags therefore carry the decision across the
 * routines, and the order in which AfterStory tests them matters. The endings also give back what
 * the scene took, such as the HUD's alpha and the cameras.
 */
#include "campaign/TyperWriter.h"

#include "campaign/DirectorParts.h"
#include "campaign/ManagerIsland2.h"
#include "campaign/TriggerHandler.h"
#include "characters/AI.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/EntityDetection.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using director::At;

namespace {

void Fade(ManagerIsland2* d, const char* state) {
    if (d && d->screenFader) d->screenFader->Play(state);
}

void HudAlpha(ManagerIsland2* d, float alpha) {
    if (d && d->mainCanvas)
        if (auto* g = d->mainCanvas->Get<engine::CanvasGroup>()) g->alpha = alpha;
}

}  // namespace

void TyperWriter::Reflect(engine::TypeBuilder<TyperWriter>& t) {
    t.Field("txt", &TyperWriter::txt)
        .Field("storyStrings", &TyperWriter::storyStrings)
        .Field("masterAnimator", &TyperWriter::masterAnimator)
        .Field("Player", &TyperWriter::Player)
        .Field("choiceToEnable", &TyperWriter::choiceToEnable)
        .Field("TextPrinterObj", &TyperWriter::TextPrinterObj)
        .Field("PlayerMap", &TyperWriter::PlayerMap)
        .Field("ParentObjToDisable", &TyperWriter::ParentObjToDisable)
        .Field("masterMeetIndicator", &TyperWriter::masterMeetIndicator)
        .Field("masterBaseIndicator", &TyperWriter::masterBaseIndicator)
        .Field("textTimer", &TyperWriter::textTimer)
        .Field("master", &TyperWriter::master)
        .Field("isLevelFailed", &TyperWriter::isLevelFailed)
        .Field("isgettingMap", &TyperWriter::isgettingMap)
        .Field("isNutral", &TyperWriter::isNutral)
        .Field("isComplete", &TyperWriter::isComplete)
        .Op("SelectChoice", &TyperWriter::SelectChoice);
}

// A page outside storyStrings gives an empty list instead of failing, and the flow still runs on
// to AfterStory, so the talk does not stall on missing scene data.
void TyperWriter::Type(int page, int set) {
    if (TextPrinterObj) TextPrinterObj->SwitchOn(true);
    std::vector<std::string> lines;
    if (page >= 0 && static_cast<std::size_t>(page) < storyStrings.size())
        lines = storyStrings[static_cast<std::size_t>(page)].story;
    StartRoutine(PrintText(std::move(lines), engine::Ref<engine::Object>(At(choiceToEnable, set))),
                 "PrintText");
}

void TyperWriter::OnEnable() { Type(0, 0); }

void TyperWriter::SelectChoice(std::string ChoiceType) {
    // Clears all answer sets first, so an answer cannot be picked twice while the next page is
    // typing.
    for (auto& set : choiceToEnable)
        if (set) set->SwitchOn(false);
    // The code is the path of answers so far: A shows page 1 and set 1, then AB page 3 and set 2,
    // then ABA page 4 with the map. B on its own joins the path at page 3. An unknown code leaves
    // the answers hidden and starts nothing.
    if (ChoiceType == "A") {
        Type(1, 1);
    } else if (ChoiceType == "B" || ChoiceType == "AB") {
        Type(3, 2);
    } else if (ChoiceType == "C") {
        // Raised before Type, since AfterStory looks at the flags when the page has been typed.
        // The set passed along is then not shown, because an ending returns before the options are
        // reached.
        isNutral = true;
        Type(7, 2);
    } else if (ChoiceType == "AA") {
        isLevelFailed = true;
        Type(2, 2);
    } else if (ChoiceType == "ABA") {
        isgettingMap = true;
        Type(4, 2);
    } else if (ChoiceType == "ABB") {
        isNutral = true;
        Type(5, 2);
    }
}

engine::Routine TyperWriter::PrintText(std::vector<std::string> storyText,
                                       engine::Ref<engine::Object> Option) {
    co_await StartRoutine(TypeLines(txt, std::move(storyText), textTimer));
    co_await engine::Wait{2};
    // Not awaited, so the printer goes off while AfterStory carries on; the map branch brings it
    // back through Type 25 s later.
    StartRoutine(AfterStory(Option), "AfterStory");
    if (TextPrinterObj) TextPrinterObj->SwitchOn(false);
}

engine::Routine TyperWriter::AfterStory(engine::Ref<engine::Object> option) {
    ManagerIsland2* d = ManagerIsland2::Instance(engine());
    // Tested first, so an arrest wins over any other flag that is set.
    if (isLevelFailed) {
        engine().log.Info("Here");
        if (ControllEnableDisable* hud = ControllEnableDisable::Instance(engine()))
            hud->GameFailed("Master arrest you");
        HudAlpha(d, 1);
        if (ParentObjToDisable) ParentObjToDisable->SwitchOn(false);
        co_return;
    }
    // Must stay ahead of the isgettingMap test: that flag is still set after page 6, and testing
    // it first would replay the walk and the page without end.
    if (isComplete) {
        Fade(d, "FaderBlack");
        co_await engine::Wait{2};
        // Fetched afresh after the wait instead of trusting the pointer taken before it.
        d = ManagerIsland2::Instance(engine());
        HudAlpha(d, 1);
        Fade(d, "FaderWhite");
        if (d) {
            d->SetCamerasEnabled(true);
            d->MasterSceneComplete();
        }
        // Step 5 is stored before CheckGameProgress is called, and also when there is no director.
        PrefsManager::SetValueToPref(Constants::Key::CurrentLevelIsland_2, 5);
        if (d) d->CheckGameProgress(false);
        master = engine().FindTagged("Master");
        // The master goes back to his own life in the camp.
        if (master) {
            if (auto* ai = master->Get<AI>()) ai->SetEnabled(true);
            if (auto* eyes = master->Get<survival::EntityDetection>()) eyes->SetEnabled(true);
        }
        if (ParentObjToDisable) ParentObjToDisable->SwitchOn(false);
        co_return;
    }
    if (isgettingMap) {
        if (masterAnimator.size() > 0 && masterAnimator[0]) masterAnimator[0]->SetEnabled(true);
        if (masterAnimator.size() > 1 && masterAnimator[1]) masterAnimator[1]->Play("Walking");
        if (Player) Player->Play("StandIdle");
        co_await engine::Wait{23};
        if (masterAnimator.size() > 1 && masterAnimator[1]) masterAnimator[1]->Play("StandIdle");
        if (PlayerMap) PlayerMap->SwitchOn(true);
        co_await engine::Wait{2};
        // Set just before the closing page, so the next AfterStory takes the completion branch
        // instead of this one.
        isComplete = true;
        Type(6, 2);
        co_return;
    }
    if (isNutral) {
        // The component can be enabled again for a second visit, which starts at page 0; a flag
        // left over would end that talk after its first page.
        isLevelFailed = isgettingMap = isNutral = isComplete = false;
        Fade(d, "FaderBlack");
        co_await engine::Wait{2};
        d = ManagerIsland2::Instance(engine());
        // The alpha also releases the zone: TriggerHandler treats 0 as the player being held, and
        // ArmOnceLeft below would wait for as long as it stayed there.
        HudAlpha(d, 1);
        Fade(d, "FaderWhite");
        if (d) d->SetCamerasEnabled(true);
        if (masterBaseIndicator) masterBaseIndicator->SwitchOn(true);
        // The meeting place is armed again for a second visit, once the player has walked out.
        if (masterMeetIndicator) {
            // Arming through the handler waits for the player to step out, so the scene does not
            // restart around him. The plain collider is the fallback and comes on at once.
            if (auto* zone = masterMeetIndicator->Get<TriggerHandler>())
                zone->ArmOnceLeft();
            else if (auto* volume = masterMeetIndicator->Get<engine::Collider>())
                volume->SetEnabled(true);
            if (engine::Object* first = masterMeetIndicator->GetChild(0)) first->SwitchOn(true);
        }
        if (ParentObjToDisable) ParentObjToDisable->SwitchOn(false);
        co_return;
    }
    if (option) option->SwitchOn(true);
}

}  // namespace castaway
