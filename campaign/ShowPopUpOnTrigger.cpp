/*
 * Turns an indicator zone into tutorial and level progress. Entering it stores that its message
 * was shown and brings up the popup, or moves the campfire lesson on. Its removal during play
 * unlocks what comes next, which is why OnDestroy must tell a removed zone from a scene being torn
 * down.
 */
#include "campaign/ShowPopUpOnTrigger.h"

#include "campaign/GameManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using Key = Constants::Key;

namespace {

// True while the whole scene is being taken down: every root of it is going.
bool SceneIsEnding(engine::Object& o) {
    // A missing or no longer live scene counts as ending. Otherwise a single root not marked for
    // destruction is enough to say the scene goes on.
    engine::Scene* scene = o.scene();
    if (!scene || !scene->isLive()) return true;
    for (const auto& root : scene->roots())
        if (!root->destroyPending()) return false;
    return true;
}

}  // namespace

void ShowPopUpOnTrigger::Reflect(engine::TypeBuilder<ShowPopUpOnTrigger>& t) {
    t.Field("itemName", &ShowPopUpOnTrigger::itemName)
        .Field("message", &ShowPopUpOnTrigger::message)
        .Field("timeDelay", &ShowPopUpOnTrigger::timeDelay)
        .Field("popUpImageindex", &ShowPopUpOnTrigger::popUpImageindex)
        .Field("isEnableNextObject", &ShowPopUpOnTrigger::isEnableNextObject)
        .Field("objectToEnable", &ShowPopUpOnTrigger::objectToEnable)
        .Field("islevelUpDate", &ShowPopUpOnTrigger::islevelUpDate);
}

// A stored 1 under the zone's name means its message was already shown, so the zone switches
// itself off.
void ShowPopUpOnTrigger::Awake() {
    if (!itemName.empty() && PrefsManager::GetValueFromPref(itemName) == 1) object().SwitchOn(false);
}

void ShowPopUpOnTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Player") return;
    GameManager* gm = GameManager::Instance(engine());
    // The campfire zone is the exception: it stores nothing under its own name and works on the
    // tutorial level instead.
    if (itemName != "CampFireTutorial") {
        PrefsManager::SetValueToPref(itemName, 1);
        if (gm) gm->MessagePopUp(timeDelay, popUpImageindex, message, false);
        if (itemName == Key::TreeCraftIndicator) {
            // Closing this popup starts the tutorial again, at the crafting lesson.
            if (gm && gm->PlayerControll.size() > 6 && gm->PlayerControll[6])
                gm->PlayerControll[6]->SwitchOn(true);
            PrefsManager::SetValueToPref(Key::ToturialLevel, 10);
            PrefsManager::SetValueToPref(Key::isToturialPoPUpStarted, 0);
        }
        return;
    }
    // Raises the tutorial to 11 but never lowers it: level 5 becomes 11, 11 shows the popup again,
    // and 12 is left alone.
    if (PrefsManager::GetValueFromPref(Key::ToturialLevel) <= 11) {
        PrefsManager::SetValueToPref(Key::ToturialLevel, 11);
        if (gm) gm->ToturialPopUp(0.5f);
    }
}

void ShowPopUpOnTrigger::OnDestroy() {
    // Only a zone taken out of the play counts, not the end of the scene.
    if (SceneIsEnding(object())) return;
    GameManager* gm = GameManager::Instance(engine());
    // Only the first entry of the list is switched on.
    if (isEnableNextObject && !objectToEnable.empty() && objectToEnable.front())
        objectToEnable.front()->SwitchOn(true);
    // The level is stored even when no game manager is found; only the popup and objective depend
    // on it.
    if (islevelUpDate) {
        PrefsManager::SetValueToPref(Key::CurrentLevel, 2);
        if (gm) {
            gm->MessagePopUp(1, 2, "Great Job, now craft a campfire and follow the arrow to place it", true);
            gm->UpdateObjective(1, "Craft CampFire", 1, "Craft a campfire and place at any indicated point",
                                "", "");
        }
    }
    if (itemName == Key::TreeCraftIndicator && gm && gm->ToturialParentObject)
        gm->ToturialParentObject->SwitchOn(false);
}

}  // namespace castaway
