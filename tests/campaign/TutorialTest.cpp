/*
 * Checks the first island's tutorial: the stored ToturialLevel, the panel that belongs to it and
 * the control groups it switches. Tests start a world at a chosen level, then call the director's
 * tutorial methods or raise the framework hooks it listens to. Levels and flags are mostly written
 * within the call, while panels and popups come from routines that need time, so the two are often
 * checked on either side of a wait. The later tests cover the supply box, the inventory buttons,
 * the markers and what becomes of the hooks when the scene is left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "campaign/CampaignLootBox.h"
#include "inventory/Slot.h"
#include "platform/engine/Renderer.h"
#include "platform/survival/InventoryControllerBase.h"
#include "tests/campaign/IslandWorld.h"

namespace {

using islandtest::IslandWorld;

// The first island at the campfire step (the controls as the scene has them), tutorial at `level`.
IslandWorld AtLevel(int level, islandtest::Seed more = {}) {
    // Added after the caller's entries and stored in that order, so these two values win over the
    // same keys in the caller's list.
    more.push_back({"CurrentLevel", 2});
    more.push_back({"ToturialLevel", level});
    // Returned as a temporary, which is built straight in the caller's variable; the stub
    // callbacks that hold its address stay valid.
    return IslandWorld(more);
}

// One digit for each control group in order: "1100000" means that groups 0 and 1 are on and 2 to 6
// off.
std::string Controls(IslandWorld& w) {
    std::string r;
    for (auto& c : w.gm().PlayerControll) r += c->isOn() ? '1' : '0';
    return r;
}

void AllControls(IslandWorld& w, bool on) {
    for (auto& c : w.gm().PlayerControll) c->SwitchOn(on);
}

TEST(Tutorial, theRoutineShowsTheLevelsPanelAndSwitchesItsControls) {
    struct Case {
        int level;
        // State of all groups before the routine. Only level 11 starts with them on, because
        // "0111111" has to show group 0 being switched off.
        bool controlsOnBefore;
        std::vector<int> panels;
        const char* controls;  // groups 0 to 6 after the routine
        int levelAfter;
    };
    // Level 0 is the one row that moves on by itself: it shows panel 0 and stores 1. Level 17 has
    // no panel.
    const std::vector<Case> cases = {
        {0, false, {0}, "0000000", 1},    {1, false, {1}, "1000000", 1},    {3, false, {3}, "1000000", 3},
        {4, false, {4}, "1100000", 4},    {8, false, {8}, "1100000", 8},    {9, false, {9}, "1111111", 9},
        {10, false, {10}, "0000000", 10}, {11, true, {11}, "0111111", 11},  {12, false, {12}, "0000000", 12},
        {14, false, {14}, "0000000", 14}, {16, false, {16}, "1100000", 16}, {17, false, {}, "0000000", 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        IslandWorld w = AtLevel(c.level, {{"isToturialPoPUpStarted", 1}});
        AllControls(w, c.controlsOnBefore);
        // The argument is not the level: it is 0 for every row, and the routine takes the level
        // from the stored value.
        w.gm().ToturialPopUp(0);
        w.Seconds(0.05);
        EXPECT_TRUE(w.gm().ToturialParentObject->isOn());
        EXPECT_EQ(w.Panels(), c.panels);
        EXPECT_EQ(Controls(w), c.controls);
        EXPECT_EQ(w.Pref("ToturialLevel"), c.levelAfter);
    }
}

TEST(Tutorial, theLastPanelAsksToPlaceTheCampfireTwoSecondsLater) {
    IslandWorld w = AtLevel(16, {{"isToturialPoPUpStarted", 1}});
    w.gm().ToturialPopUp(0);
    w.Seconds(1.9);
    // Another popup may be up at this moment, so only a visible popup with this very text is ruled
    // out.
    EXPECT_FALSE(w.PopupShown() && w.PopupText() == "Now Equip the crafted campfire and Place it.");
    w.Seconds(0.2);
    EXPECT_EQ(w.PopupText(), "Now Equip the crafted campfire and Place it.");
    EXPECT_EQ(w.PopupPicture(), w.popup().sprite[2]);
    EXPECT_TRUE(w.popup().AdOnContinue());
}

TEST(Tutorial, aCompletedTutorialShowsNothingButLevelsAreStillWritten) {
    IslandWorld w = AtLevel(4, {{"isToturialCompleted", 1}, {"isToturialPoPUpStarted", 1}});
    // Switched off first, so a routine that ran in spite of the completed tutorial would give
    // itself away by turning it on.
    w.gm().ToturialParentObject->SwitchOn(false);
    w.hooks().craftingCategorySelected.Raise("Tools");
    w.Seconds(0.1);
    EXPECT_EQ(w.Pref("ToturialLevel"), 6);
    EXPECT_FALSE(w.gm().ToturialParentObject->isOn());
    EXPECT_TRUE(w.Panels().empty());
}

TEST(Tutorial, eachFrameworkHookRaisesItsLevelOnceOrUnderItsCondition) {
    struct Case {
        const char* name;
        int levelBefore;
        islandtest::Seed seed;
        // Raises one hook in a fresh world. It is a function because the hooks take different
        // arguments.
        std::function<void(IslandWorld&)> act;
        int levelAfter;
        const char* flag;         // written 1, or null
        std::vector<int> panels;  // shown once the routine ran
    };
    auto category = [](IslandWorld& w) { w.hooks().craftingCategorySelected.Raise("Tools"); };
    // Gives back an action with the name bound to it. Only the pointer is kept, which holds
    // because the names passed here are string literals.
    auto recipe = [](const char* name) {
        return [name](IslandWorld& w) { w.hooks().recipeReleased.Raise(name); };
    };
    auto tool = [](const char* name) {
        return [name](IslandWorld& w) {
            // The hook takes an object, so a bare one is made that carries nothing but its name.
            engine::Object* t = w.e.CreateObject(name);
            w.hooks().toolActivated.Raise(*t);
        };
    };
    // A row with a null flag is one where the hook must change nothing: the level stays and no
    // panel shows. The first category press is the odd one, since it sets the level back from 11
    // to 6. The campfire recipe goes by the level, acting at 13 and not at 12.
    const std::vector<Case> cases = {
        {"first interaction",
         1,
         {},
         [](IslandWorld& w) { w.hooks().interacted.Raise(); },
         2,
         "isCollectLootCompleted",
         {2}},
        {"a second interaction",
         5,
         {{"isCollectLootCompleted", 1}},
         [](IslandWorld& w) { w.hooks().interacted.Raise(); },
         5,
         nullptr,
         {}},
        {"first category press ends at 6 whatever the level",
         11,
         {},
         category,
         6,
         "isInventoryToolsSelected",
         {6}},
        {"a category press at 12",
         12,
         {{"isAllSelectedTut", 1}, {"isInventoryToolsSelected", 1}},
         category,
         13,
         "isAllSelectedTut",
         {13}},
        {"a later category press",
         7,
         {{"isAllSelectedTut", 1}, {"isInventoryToolsSelected", 1}},
         category,
         7,
         nullptr,
         {}},
        {"the hatchet recipe first", 6, {}, recipe("Hatchet"), 7, "isRecipeSloteSelected", {7}},
        {"the hatchet recipe again", 9, {{"isRecipeSloteSelected", 1}}, recipe("Hatchet"), 9, nullptr, {}},
        {"the campfire recipe at 13", 13, {}, recipe("Campfire"), 14, "isCampfireSelectedTut", {14}},
        {"the campfire recipe at 12", 12, {}, recipe("Campfire"), 12, nullptr, {}},
        {"the hatchet in hand first", 8, {}, tool("Hatchet"), 9, "isStoneHatchetDragedToHotBar", {9}},
        {"another tool in hand", 8, {}, tool("Torch"), 8, nullptr, {}},
        {"the hatchet in hand again",
         10,
         {{"isStoneHatchetDragedToHotBar", 1}},
         tool("Hatchet"),
         10,
         nullptr,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        islandtest::Seed seed = c.seed;
        seed.push_back({"isToturialPoPUpStarted", 1});
        IslandWorld w = AtLevel(c.levelBefore, seed);
        // Hides what the start of the scene may have put up, so the panels read at the end are due
        // to the hook.
        w.gm().ToturialParentObject->SwitchOn(false);
        c.act(w);
        // Checked before time passes: the hook writes level and flag in the call itself, and the
        // panel follows from its routine.
        EXPECT_EQ(w.Pref("ToturialLevel"), c.levelAfter);
        if (c.flag) {
            EXPECT_EQ(w.Pref(c.flag), 1);
        }
        w.Seconds(0.1);
        EXPECT_EQ(w.Panels(), c.panels);
    }
}

TEST(Tutorial, theFirstSwipeRightShowsTheNextPanelASecondLater) {
    IslandWorld w = AtLevel(1, {{"isToturialPoPUpStarted", 1}});
    w.hooks().lookTurned.Raise(0.05f);  // too small to count
    EXPECT_EQ(w.Pref("isTochToturialCompleted"), 0);
    w.hooks().lookTurned.Raise(0.5f);
    EXPECT_EQ(w.Pref("isTochToturialCompleted"), 1);
    // 0.9 s and then 1.1 s after the swipe bracket the one-second delay. The level is already 1,
    // so panel 1 is the one that shows.
    w.Seconds(0.9);
    EXPECT_TRUE(w.Panels().empty());
    w.Seconds(0.2);
    EXPECT_EQ(w.Panels(), std::vector<int>{1});
    // Taken down by hand, so that a second showing would be noticed.
    w.gm().toturial[1]->SwitchOn(false);
    w.hooks().lookTurned.Raise(0.5f);  // a second swipe changes nothing
    w.Seconds(1.1);
    EXPECT_TRUE(w.Panels().empty());
}

TEST(Tutorial, theSupplyBoxLosesItsHighlightAndItsClosingUnlocksTheHealingPlant) {
    // CurrentLevel is left out, so the run starts at step 0 and it is the closing of the box that
    // stores 1.
    IslandWorld w({{"ToturialLevel", 3}, {"isToturialPoPUpStarted", 1}});
    engine::Object* box = w.At("/World/LootBox");
    auto* flags = box->Get<castaway::CampaignLootBox>();
    // The box in the scene must carry both flags, since the highlight and the healing plant
    // checked below depend on them.
    ASSERT_TRUE(flags && flags->isDisableHighLight && flags->enableHealingTree);

    w.hooks().lootOpened.Raise(*box);
    EXPECT_EQ(w.Pref("isLootBoxUsed"), 1);
    EXPECT_FALSE(flags->highLight->enabled());
    // The children are told apart by position: opening switches off number 2 and leaves number 1
    // on. Reordering them in the scene breaks these checks.
    EXPECT_FALSE(box->GetChild(2)->isOn());
    EXPECT_TRUE(box->GetChild(1)->isOn());

    // Step, plant, objective and tutorial level all change within this call; only the panel waits
    // for its routine.
    w.hooks().lootClosed.Raise(*box);
    EXPECT_EQ(w.Pref("isHealingTreeUsed"), 1);
    EXPECT_EQ(w.Pref("CurrentLevel"), 1);
    EXPECT_TRUE(w.gm().HealingTree->isOnInTree());
    EXPECT_EQ(w.gm().ObjectiveHeading->text, "grab healing plant");
    EXPECT_EQ(w.Pref("ToturialLevel"), 4);
    w.Seconds(0.6);
    EXPECT_EQ(w.Panels(), std::vector<int>{4});
    // Step 1's popup and event wait for the next scene start.
    EXPECT_FALSE(w.PopupShown());
    EXPECT_TRUE(w.events.empty());

    // Closing it again changes nothing.
    w.Pref("CurrentLevel");
    // Set to 2 by hand, because a second unlocking would write 1 over it and so be seen.
    w.e.prefs().SetInt("CurrentLevel", 2);
    w.hooks().lootClosed.Raise(*box);
    EXPECT_EQ(w.Pref("CurrentLevel"), 2);

    // At the next start the opened box shows no highlight from its creation.
    ASSERT_TRUE(w.e.scenes().LoadSceneNow("island-1"));
    w.e.Step();
    // Loading the scene made new objects, so the component is looked up again; the earlier pointer
    // belongs to the old scene.
    auto* again = w.At("/World/LootBox")->Get<castaway::CampaignLootBox>();
    EXPECT_FALSE(again->highLight->enabled());
    EXPECT_FALSE(w.At("/World/LootBox")->GetChild(2)->isOn());
}

TEST(Tutorial, aBoxWithoutTheGamesFlagsIsLeftAlone) {
    IslandWorld w({{"isToturialPoPUpStarted", 1}});
    engine::Object* plain = w.e.CreateObject("Crate");
    w.hooks().lootOpened.Raise(*plain);
    w.hooks().lootClosed.Raise(*plain);
    // HasKey and not a value, because nothing may be stored for such a box, not even a 0.
    EXPECT_FALSE(w.e.prefs().HasKey("isLootBoxUsed"));
    EXPECT_FALSE(w.e.prefs().HasKey("isHealingTreeUsed"));
    EXPECT_FALSE(w.gm().HealingTree->isOnInTree());
}

TEST(Tutorial, theInventoryButtonsOfThePanels) {
    using State = survival::InventoryState;
    struct Case {
        int id;
        State state;        // the inventory afterwards (from closed)
        int level;          // -1: unchanged
        bool craftingOff;   // control group 6 switched off
        const char* popup;  // null: none
    };
    // Ids 0 and 4 leave the inventory open and the others leave it closed. Ids 2 and 3 both switch
    // the crafting group off without touching the level, and 3 adds a popup. Id 7 changes nothing.
    const std::vector<Case> cases = {
        {0, State::Normal, 5, false, nullptr},
        {1, State::Closed, 3, false, nullptr},
        {2, State::Closed, -1, true, nullptr},
        {3, State::Closed, -1, true, "Good! You Learned how to craft new Items!"},
        {4, State::Normal, 12, false, nullptr},
        {5, State::Closed, 13, false, nullptr},
        {6, State::Closed, 14, false, nullptr},
        {7, State::Closed, -1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        IslandWorld w = AtLevel(2, {{"isToturialPoPUpStarted", 1}});
        // The popup of the step itself comes up about 3 s after the start. It is waited for and
        // closed, so the popup checks below see only what the button brings.
        w.Seconds(3.1);
        w.ClosePopup();
        w.Seconds(1);  // the inventory takes a request again
        w.gm().OpenInventory(c.id);
        auto* inventory = survival::InventoryControllerBase::Find(w.e);
        EXPECT_EQ(inventory->State.Get(), c.state);
        // The world starts at level 2, so a -1 in the table is read as 2 here.
        EXPECT_EQ(w.Pref("ToturialLevel"), c.level < 0 ? 2 : c.level);
        EXPECT_EQ(w.gm().PlayerControll[6]->isOn(), !c.craftingOff);
        w.Seconds(1.1);
        // Only rows that store a level bring up a panel to compare, and it is the panel with that
        // level's number.
        if (c.level >= 0) {
            EXPECT_EQ(w.Panels(), std::vector<int>{c.level});
        }
        if (c.popup) {
            EXPECT_EQ(w.PopupText(), c.popup);
            EXPECT_TRUE(w.popup().AdOnContinue());
        } else {
            EXPECT_FALSE(w.PopupShown());
        }
    }
}

TEST(Tutorial, theOpenInventoryLogLineNamesTheButton) {
    IslandWorld w = AtLevel(12, {{"isToturialPoPUpStarted", 1}});
    w.gm().OpenInventory(5);
    bool found = false;
    // Capturing began in the world's constructor, so other lines surround this one and all of them
    // are searched for the exact text, colour tags included.
    for (auto& l : w.e.log.Captured())
        found = found || l.text == "<color=orange>Open Inventory with ID =5</color>";
    EXPECT_TRUE(found);
}

TEST(Tutorial, draggingTheHatchetShowsTheNextPanelThreeSecondsLater) {
    IslandWorld w = AtLevel(7, {{"isToturialPoPUpStarted", 1}});
    // Panel 7 is put up first, so that the drag can be seen to take it down at once; panel 8
    // follows between 2.9 and 3.1 s later.
    w.gm().ToturialPopUp(0);
    w.Seconds(0.1);
    ASSERT_EQ(w.Panels(), std::vector<int>{7});
    w.gm().ToturalDragStoneHatch();
    EXPECT_EQ(w.Pref("ToturialLevel"), 8);
    EXPECT_TRUE(w.Panels().empty());
    w.Seconds(2.9);
    EXPECT_TRUE(w.Panels().empty());
    w.Seconds(0.2);
    EXPECT_EQ(w.Panels(), std::vector<int>{8});
}

TEST(Tutorial, theLateCampfirePanelShowsWhateverLevelItFinds) {
    for (bool crafted : {false, true}) {
        SCOPED_TRACE(crafted ? "the campfire is crafted in between" : "still waiting");
        IslandWorld w = AtLevel(14, {{"isToturialPoPUpStarted", 1}});
        // Stores 15 at once and leaves a panel to come later. That panel goes by the level stored
        // when it is due: 15 if nothing happened in between, 16 if a slot's refresh raised it.
        w.gm().TutorialDragCampfire();
        EXPECT_EQ(w.Pref("ToturialLevel"), 15);
        w.Seconds(1.1);
        EXPECT_EQ(w.PopupText(), "Now Wait Till Campfire is Crafted!");
        EXPECT_FALSE(w.popup().AdOnContinue());
        w.ClosePopup();
        if (crafted) {
            // Any slot's refresh at level 15 is the crafted campfire arriving.
            auto* slot = w.e.FindOfType<castaway::Slot>(true);
            ASSERT_NE(slot, nullptr);
            slot->Refresh();
            EXPECT_EQ(w.Pref("ToturialLevel"), 16);
            w.Seconds(0.1);
            EXPECT_EQ(w.Panels(), std::vector<int>{16});
        }
        // Brings both rows to more than 16 s after the drag, past the moment when the late panel
        // is due.
        w.Seconds(15);
        EXPECT_EQ(w.Panels(), std::vector<int>{crafted ? 16 : 15});
    }
}

TEST(Tutorial, windowsHideTheMarkersExceptAtTheVeryStart) {
    for (int step : {0, 2}) {
        SCOPED_TRACE(step);
        IslandWorld w({{"CurrentLevel", step}});
        engine::Object* window = w.e.CreateObject("Inventory Window");
        auto* canvas = w.gm().HUDNavigation->Get<engine::Canvas>();
        w.hooks().windowToggled.Raise(*window, true);
        // At step 0 an open window leaves the markers up, at step 2 it hides them; closing it
        // shows them in both cases.
        EXPECT_EQ(canvas->enabled(), step == 0);
        w.hooks().windowToggled.Raise(*window, false);
        EXPECT_TRUE(canvas->enabled());
    }
}

TEST(Tutorial, thePlacingHintGoesWithTheFirstActionThatWentThrough) {
    IslandWorld w({{"CurrentLevel", 2}});
    // Switched on by hand, so that the hook has a hint to clear.
    w.gm().PlaceItem->SwitchOn(true);
    w.hooks().attemptSucceeded.Raise();
    EXPECT_FALSE(w.gm().PlaceItem->isOn());
}

TEST(Tutorial, theDirectorsHooksGoWithTheDirector) {
    IslandWorld w({{"CurrentLevel", 2}});
    EXPECT_FALSE(w.hooks().interacted.empty());
    // The hooks are reached through the engine and outlive the scene, so the director has to take
    // its listeners off when it goes.
    EXPECT_TRUE(w.e.scenes().LoadSceneNow("main-menu"));
    EXPECT_TRUE(w.hooks().interacted.empty());
    EXPECT_FALSE(castaway::CampaignDirector::Find(w.e));
    // A listener left behind would store isCollectLootCompleted on this raise.
    w.hooks().interacted.Raise();
    EXPECT_FALSE(w.e.prefs().HasKey("isCollectLootCompleted"));
}

}  // namespace
