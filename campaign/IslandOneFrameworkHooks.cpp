/*
 * Turns events of the survival framework into the first island's stored progress and tutorial
 * popups. The constructor connects one listener per hook, and the connections last as long as this
 * object. Listeners keep no state of their own: they read prefs to decide whether an event counts,
 * write the new value, then look up the director, which may be null. Tutorial steps go through
 * TutorialLevel.
 */
#include "campaign/IslandOneFrameworkHooks.h"

#include "campaign/CampaignLootBox.h"
#include "campaign/GameManager.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/FrameworkHooks.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {

using Key = Constants::Key;

int Pref(std::string_view key) { return PrefsManager::GetValueFromPref(key); }
void Write(std::string_view key, int value) { PrefsManager::SetValueToPref(key, value); }

// Raises the tutorial to `level` and shows it after `delay` seconds.
void TutorialLevel(engine::Engine& engine, int level, float delay) {
    // ToturialPopUp is given only the delay, so the level has to be stored first. The value is
    // written without comparing it to the old one, and it is stored even when there is no
    // director.
    Write(Key::ToturialLevel, level);
    if (GameManager* gm = GameManager::Instance(engine)) gm->ToturialPopUp(delay);
}

}  // namespace

IslandOneFrameworkHooks::IslandOneFrameworkHooks(engine::Engine& engine) : engine_(engine) {
    auto& h = survival::FrameworkHooks::Of(engine);

    // Windows hide the navigation markers while they are open, except at the very start.
    Listen(h.windowToggled, [this](engine::Object&, bool opened) {
        GameManager* gm = GameManager::Instance(engine_);
        if (!gm || (Pref(Key::CurrentLevel) == 0 && Pref(Key::CurrentLevelIsland_2) == 0)) return;
        if (gm->HUDNavigation)
            if (auto* canvas = gm->HUDNavigation->Get<engine::Canvas>()) canvas->SetEnabled(!opened);
    });
    // The placing hint goes with the first action that went through.
    Listen(h.attemptSucceeded, [this] {
        GameManager* gm = GameManager::Instance(engine_);
        if (gm && gm->PlaceItem && gm->PlaceItem->isOn()) gm->PlaceItem->SwitchOn(false);
    });
    // A campfire lit after one was placed on a spot lets the night come.
    Listen(h.stationStartedBurning, [](engine::Object&) {
        // Fires lit before isCampFirePlaced is 1 leave no trace, so lighting one early doesn't
        // count later.
        if (Pref(Key::isCampFirePlaced) == 1) Write(Key::CampFireBurning, 1);
    });
    Listen(h.mineableDestroyed, [](engine::Object&, const std::string& itemName) {
        // The item's name is itself the pref key, so the two names accepted here are also the two
        // prefs that can be written.
        if (itemName == Key::cutgatepuzzleSolved || itemName == Key::cutgatepuzzle) Write(itemName, 1);
    });

    // --- the tutorial ---
    Listen(h.lookTurned, [this](float horizontal) {
        // The flag makes this a one-time step. The tutorial level isn't changed, so the popup
        // comes for the level already stored.
        if (horizontal > 0.1f && Pref(Key::isTochToturialCompleted) == 0) {
            Write(Key::isTochToturialCompleted, 1);
            if (GameManager* gm = GameManager::Instance(engine_)) gm->ToturialPopUp(1);
        }
    });
    Listen(h.interacted, [this] {
        if (Pref(Key::isCollectLootCompleted) != 0) return;
        Write(Key::isCollectLootCompleted, 1);
        TutorialLevel(engine_, 2, 0);
    });
    Listen(h.lootOpened, [](engine::Object& box) {
        auto* flags = box.Get<CampaignLootBox>();
        // Only boxes that carry CampaignLootBox with this mark count; others open without touching
        // the tutorial.
        if (!flags || !flags->isDisableHighLight) return;
        Write(Key::isLootBoxUsed, 1);
        flags->DisableHighLight();
    });
    Listen(h.lootClosed, [this](engine::Object& box) {
        auto* flags = box.Get<CampaignLootBox>();
        // isHealingTreeUsed lets this run once, so closing the box again can't put CurrentLevel
        // back to 1 after the chain has moved on.
        if (!flags || !flags->enableHealingTree || Pref(Key::isHealingTreeUsed) != 0) return;
        Write(Key::isHealingTreeUsed, 1);
        GameManager* gm = GameManager::Instance(engine_);
        if (gm && gm->HealingTree) gm->HealingTree->SwitchOn(true);
        Write(Key::CurrentLevel, 1);
        // The popup and the event of step 1 come with its next scene start.
        if (gm)
            gm->UpdateObjective(0, "grab healing plant", 0, "Grab healing Plant to fill your health", "", "");
        TutorialLevel(engine_, 4, 0.5f);
    });
    Listen(h.craftingCategorySelected, [this](const std::string&) {
        // The three checks run in order, each reading the prefs as the one before left them. At
        // level 12 this one sets isAllSelectedTut, which makes the next check skip.
        if (Pref(Key::ToturialLevel) == 12) {
            Write(Key::isAllSelectedTut, 1);
            TutorialLevel(engine_, 13, 0);
            engine_.log.Info("Campfire Selected");
        }
        if (Pref(Key::isAllSelectedTut) == 0) {
            Write(Key::isAllSelectedTut, 1);
            TutorialLevel(engine_, 13, 0);
            engine_.log.Info("Campfire Selected");
        }
        // Being last, this check has the final write: a first selection with both flags at 0
        // stores level 13 and then 6.
        if (Pref(Key::isInventoryToolsSelected) == 0) {
            Write(Key::isInventoryToolsSelected, 1);
            TutorialLevel(engine_, 6, 0);
            engine_.log.Info("Tool Selected");
        }
    });
    Listen(h.recipeReleased, [this](const std::string& recipe) {
        // Needs no flag of its own, since storing 14 closes the condition; the Hatchet step below
        // isn't tied to a level and uses a flag instead.
        if (recipe == "Campfire" && Pref(Key::ToturialLevel) == 13) {
            Write(Key::isCampfireSelectedTut, 1);
            TutorialLevel(engine_, 14, 0);
            engine_.log.Info("Campfire Selected");
        }
        if (recipe == "Hatchet" && Pref(Key::isRecipeSloteSelected) == 0) {
            Write(Key::isRecipeSloteSelected, 1);
            TutorialLevel(engine_, 7, 0);
        }
    });
    Listen(h.toolActivated, [this](engine::Object& tool) {
        // The name must match exactly, and the flag limits this to the first activation.
        if (tool.name != "Hatchet" || Pref(Key::isStoneHatchetDragedToHotBar) != 0) return;
        Write(Key::isStoneHatchetDragedToHotBar, 1);
        TutorialLevel(engine_, 9, 0);
    });
}

IslandOneFrameworkHooks::~IslandOneFrameworkHooks() = default;

}  // namespace castaway
