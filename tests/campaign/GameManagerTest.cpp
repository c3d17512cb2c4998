/*
 * Checks the first island's campaign director from the outside. A test seeds stored keys, builds
 * an IslandWorld whose scene starts at the step in "CurrentLevel", and then reads the objective
 * panel, the markers, the popup, the HUD alpha, the events sent and the keys written. Delayed
 * popups, camera flights, fades and scene loads arrive as the test lets game time pass, so the
 * waits are part of the expectations and must stay in order with the checks around them. A new
 * world is built for each table row, which keeps popups and events from one row out of the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "campaign/GameManager.h"
#include "inventory/PlayerEventHandler.h"
#include "tests/campaign/IslandWorld.h"

namespace {

using islandtest::IslandWorld;

// One row holds what a scene start at a stored step must show. Empty optionals and null pointers
// stand for things that must not happen, so the test looks at them before it reads the fields that
// depend on them.
struct StepCase {
    int step;
    std::optional<int> popupDelay;  // nullopt: no popup
    // Index into the popup's sprite list. It is not read when popupDelay is empty, as in the row
    // for step 3.
    int picture;
    const char* popupText;
    bool ad;
    std::optional<int> icon;  // nullopt: no objective
    const char* heading;
    // Number of finished objectives, and also the index of the current one, which is lit in
    // neither marker list. With done = 2, markers 0 and 1 are done, 2 is current and the to-do
    // markers begin at 3.
    int done;
    const char* line;
    const char* event;  // null: none
};

// The texts are compared exactly, spelling and spaces included, so an edit to the game's wording
// has to be repeated here. Step 4's objective line ends in a space that its popup text lacks.
// Steps 5 and 6 expect the same panel and popup and differ just in the event: step 6 sends none.
const std::vector<StepCase> kSteps = {
    {1, 3, 1, "Grab healing Plant to fill your health", false, 0, "grab healing plant", 0,
     "Grab healing Plant to fill your health", "iland_1_1_grab_healing"},
    {2, 3, 2, "craft a campfire and follow the arrow to place it before night come", false, 1,
     "craft a campfire", 1, "collect fire leave and logs from tree to Light Up fire",
     "iland_1_2_craft_camp_fire"},
    {3, std::nullopt, 0, nullptr, false, 2, "fireup campfire", 2,
     "collect fire leave and logs from tree to Light Up fire", "iland_1_2_start_fire"},
    {4, 3, 4,
     "you were fainted by the attack of big foot monster. gather different items to craft the hut before "
     "night",
     false, 3, "Build Hut", 3,
     "you were fainted by the attack of big foot monster. gather different items to craft the hut before "
     "night ",
     "iland_1_4_Craft_hut"},
    {5, 0, 6, "Use Sleep Bag when night occur, if you feel hungry go and hunt animals", false, 5,
     "Hunt Animal", 5, "Use Sleep Bag when night occur, if you feel hungry go and hunt animals",
     "iland_1_5_Craft_bag"},
    {6, 0, 6, "Use Sleep Bag when night occur, if you feel hungry go and hunt animals", false, 5,
     "Hunt Animal", 5, "Use Sleep Bag when night occur, if you feel hungry go and hunt animals", nullptr},
    {7, 0, 7, "Collect Item to carft a raft to leave this island", false, 6, "Craft A raft", 6,
     "Collect Item to carft a raft to leave this island", "iland_1_7_Craft_raft"},
};

TEST(IslandDirector, eachStepShowsItsPopupObjectiveAndEventAtTheSceneStart) {
    for (const auto& c : kSteps) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        IslandWorld w({{"CurrentLevel", c.step}});
        castaway::GameManager& gm = w.gm();

        // The step's group is on and the player stands at its start point.
        engine::Object* group = gm.Levels[static_cast<std::size_t>(c.step)].get();
        EXPECT_TRUE(group->isOnInTree());
        engine::Vec3 start = group->FindChild("StartPoint")->Position();
        // The position is compared with a tolerance, so the player may rest up to 0.2 units away
        // from the start point.
        EXPECT_LT(engine::Vec3::Distance(gm.Player->Position(), start), 0.2f);

        // The objective is set at once.
        ASSERT_TRUE(c.icon.has_value());
        EXPECT_EQ(gm.ObjectiveHeading->text, c.heading);
        EXPECT_EQ(gm.objectiveTxt[0]->text, c.line);
        EXPECT_EQ(gm.objectiveTxt[1]->text, "");
        EXPECT_EQ(gm.objectiveTxt[2]->text, "");
        EXPECT_EQ(gm.objectiveCurrentIcon->sprite, gm.objectiveImage[static_cast<std::size_t>(*c.icon)]);
        // For step 4, done is 3: done markers 0 to 2 are on, to-do markers from 4 upward are on,
        // and index 3 is off in both lists.
        for (int i = 0; i < static_cast<int>(gm.ObjectiveCompleted.size()); ++i)
            EXPECT_EQ(gm.ObjectiveCompleted[static_cast<std::size_t>(i)]->isOn(), i < c.done)
                << "done marker " << i;
        for (int i = 0; i < static_cast<int>(gm.ObjectiveRemaining.size()); ++i)
            EXPECT_EQ(gm.ObjectiveRemaining[static_cast<std::size_t>(i)]->isOn(), i > c.done)
                << "to-do marker " << i;

        // The event goes out with the step.
        EXPECT_EQ(w.events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});

        // The popup comes after its delay, hiding the HUD behind it.
        if (!c.popupDelay) {
            // Four seconds outlast the longest delay in the table, which is 3, so a popup
            // scheduled by mistake would have appeared by now. The continue also keeps the empty
            // optional from being dereferenced below.
            w.Seconds(4);
            EXPECT_FALSE(w.PopupShown());
            continue;
        }
        // Brackets the delay from both sides: a delay of 3 is checked at 2.9 seconds, still
        // hidden, and at 3.1, shown. A delay of 0 skips the first half, which would otherwise ask
        // for a negative wait.
        if (*c.popupDelay > 0) {
            w.Seconds(*c.popupDelay - 0.1);
            EXPECT_FALSE(w.PopupShown());
        }
        w.Seconds(0.2);
        ASSERT_TRUE(w.PopupShown());
        EXPECT_EQ(w.PopupText(), c.popupText);
        EXPECT_EQ(w.PopupPicture(), w.popup().sprite[static_cast<std::size_t>(c.picture)]);
        EXPECT_EQ(w.popup().AdOnContinue(), c.ad);
        EXPECT_EQ(w.Alpha(gm.mainCanvas.get()), 0);
        EXPECT_EQ(w.Alpha(gm.HUDNavigation.get()), 0);
    }
}

// The count climbs from 1 at the scene start to 2 after the explicit progress check and 3 after
// the scene is loaded again. The recorded events carry over the reload, so the numbers are running
// totals.
TEST(IslandDirector, theStepEventIsSentAgainAtEveryStartAndByEveryProgressCheck) {
    IslandWorld w({{"CurrentLevel", 4}});
    w.gm().CheckGameProgress(false);
    EXPECT_EQ(w.Count("iland_1_4_Craft_hut"), 2);
    EXPECT_EQ(w.e.scenes().LoadSceneNow("island-1"), true);
    w.e.Step();
    EXPECT_EQ(w.Count("iland_1_4_Craft_hut"), 3);
}

// With no step stored, the scene opens on the crash flight. Until it ends, the player's camera,
// controls and the animals' group stay off and no step event is sent.
TEST(IslandDirector, aFreshStartHurtsThePlayerAndHidesTheHudUntilTheOpeningFlightEnds) {
    IslandWorld w;
    castaway::GameManager& gm = w.gm();
    auto* hub = gm.Player->Get<castaway::PlayerEventHandler>();
    EXPECT_FLOAT_EQ(hub->CurrentHealth(), 30);
    EXPECT_FALSE(gm.PLayerCamera->enabled());
    EXPECT_EQ(w.Alpha(gm.mainCanvas.get()), 0);
    EXPECT_EQ(w.Alpha(gm.HUDNavigation.get()), 0);
    EXPECT_FALSE(gm.AIGroup->isOn());
    for (auto& c : gm.PlayerControll) EXPECT_FALSE(c->isOn());
    EXPECT_TRUE(gm.StartCameraAnimation->isOnInTree());
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(gm.ObjectiveHighLight->isOn());

    // The flight's last event hands the view back and tells the player what happened.
    w.Seconds(12.1);
    EXPECT_FALSE(gm.StartCameraAnimation->isOn());
    EXPECT_TRUE(gm.PLayerCamera->enabled());
    EXPECT_TRUE(gm.AIGroup->isOn());
    ASSERT_TRUE(w.PopupShown());
    EXPECT_EQ(
        w.PopupText(),
        "You are stuck at this island, your helicopter crashed, find things to servive and don't loose hope");
    EXPECT_EQ(w.PopupPicture(), w.popup().sprite[0]);
    EXPECT_EQ(w.Alpha(gm.mainCanvas.get()), 0);  // behind the popup
    // The flight's end alone does not bring the HUD back, because the popup it raises keeps the
    // HUD hidden. Closing that popup does.
    w.ClosePopup();
    EXPECT_EQ(w.Alpha(gm.mainCanvas.get()), 1);
    EXPECT_EQ(w.Alpha(gm.HUDNavigation.get()), 1);
    // The stored step is still 0 after the flight and its popup. The second island's flight
    // differs here: it writes step 1.
    EXPECT_EQ(w.Pref("CurrentLevel"), 0);
}

// The three keys are seeded with 1 so that reading 0 proves step one wrote them. HasKey tells a
// key reset to 0 from one that was deleted.
TEST(IslandDirector, stepOneClearsTheIndicatorKeysAndShowsTheHealingPlant) {
    IslandWorld w(
        {{"CurrentLevel", 1}, {"healingPlantIndicator", 1}, {"TreeCraftIndicator", 1}, {"rockindicator", 1}});
    for (const char* key : {"healingPlantIndicator", "TreeCraftIndicator", "rockindicator"}) {
        EXPECT_TRUE(w.e.prefs().HasKey(key)) << key;
        EXPECT_EQ(w.Pref(key), 0) << key;
    }
    EXPECT_TRUE(w.gm().HealingTree->isOnInTree());
}

TEST(IslandDirector, stepThreeSwitchesTheCampfireArrowsOnAndOtherStepsLeaveThem) {
    IslandWorld three({{"CurrentLevel", 3}});
    EXPECT_TRUE(three.gm().campFireIndicator->isOnInTree());
    IslandWorld two({{"CurrentLevel", 2}});
    EXPECT_FALSE(two.gm().campFireIndicator->isOnInTree());
}

// Step 9 lies beyond the rows of kSteps, so no event, heading or popup may come from it. The wait
// of 4 seconds is again longer than the longest popup delay.
TEST(IslandDirector, aStepWithoutARowOnlySwitchesItsGroupOn) {
    IslandWorld w({{"CurrentLevel", 9}});
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.gm().ObjectiveHeading->text, "");
    w.Seconds(4);
    EXPECT_FALSE(w.PopupShown());
}

TEST(IslandDirector, theObjectivePanelOnlyMovesForward) {
    struct Case {
        int done;
        const char* doneRow;  // done markers after the call, from a fresh panel
        const char* todoRow;
    };
    // The strings have one digit per marker, seven in each list. For done = 3, the done row is
    // 1110000 and the to-do row 0000111, with the current objective at index 3 dark in both.
    const Case cases[] = {{0, "0000000", "0111111"}, {3, "1110000", "0000111"}, {6, "1111110", "0000000"}};
    auto row = [](const castaway::GameManager::Objects& list) {
        std::string r;
        for (auto& o : list) r += o->isOn() ? '1' : '0';
        return r;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        IslandWorld w;
        // Read before the call because the scene start may already have counted; the check below
        // is for exactly one more.
        const int rated = w.ratingCounts;
        w.gm().UpdateObjective(2, "heading", c.done, "one", "two", "three");
        EXPECT_EQ(row(w.gm().ObjectiveCompleted), c.doneRow);
        EXPECT_EQ(row(w.gm().ObjectiveRemaining), c.todoRow);
        EXPECT_TRUE(w.gm().ObjectiveHighLight->isOn());
        EXPECT_EQ(w.gm().objectiveTxt[2]->text, "three");
        EXPECT_EQ(w.ratingCounts, rated + 1);
        // A smaller count later never takes a marker back.
        w.gm().UpdateObjective(0, "again", 0, "", "", "");
        // On a fresh panel a count of 0 gives 0000000 and 0111111. After a count of 3 the same
        // call must leave 1110000 and 0000111, so a lower count neither clears done markers nor
        // relights to-do ones.
        EXPECT_EQ(row(w.gm().ObjectiveCompleted), c.doneRow);
        EXPECT_EQ(row(w.gm().ObjectiveRemaining), c.todoRow);
    }
}

TEST(IslandDirector, theLastPopupToFireDecidesTextPictureAndAd) {
    // Step 3 has no popup of its own, so the two requests below are the ones competing.
    IslandWorld w({{"CurrentLevel", 3}});
    w.gm().MessagePopUp(1, 2, "first", true);
    w.gm().MessagePopUp(1, 5, "second", false);
    w.Seconds(1.1);
    EXPECT_EQ(w.PopupText(), "second");
    EXPECT_EQ(w.PopupPicture(), w.popup().sprite[5]);
    EXPECT_FALSE(w.popup().AdOnContinue());
    w.ClosePopup();
    // The first request asked for an ad and the second did not. Since the second replaced it,
    // closing the popup shows none.
    EXPECT_EQ(w.interstitials, 0);

    // An ad asked for by the latest popup comes with the next press only.
    w.gm().MessagePopUp(0, 1, "with an ad", true);
    w.Seconds(0.1);
    w.ClosePopup();
    EXPECT_EQ(w.interstitials, 1);
    w.gm().MessagePopUp(0, 1, "without", false);
    w.Seconds(0.1);
    w.ClosePopup();
    EXPECT_EQ(w.interstitials, 1);
}

TEST(IslandDirector, closingThePopupStartsTheTutorialOnlyOnce) {
    IslandWorld w({{"CurrentLevel", 2}});
    // Step 2's own popup is due after 3 seconds and has to be on screen before it can be closed.
    w.Seconds(3.1);
    w.ClosePopup();
    EXPECT_EQ(w.Pref("isToturialPoPUpStarted"), 1);
    w.Seconds(0.6);
    EXPECT_EQ(w.Panels(), std::vector<int>{0});
    EXPECT_EQ(w.Pref("ToturialLevel"), 1);
    // A second popup goes through the same close path. The stored "isToturialPoPUpStarted" flag is
    // already 1, so the tutorial is not started again and its level stays at 1.
    w.gm().MessagePopUp(0, 0, "again", false);
    w.Seconds(0.1);
    w.ClosePopup();
    w.Seconds(0.6);
    EXPECT_EQ(w.Pref("ToturialLevel"), 1);  // no second run moved it on
}

TEST(IslandDirector, enableDisableObjectSwitchesOneEntryOrAll) {
    IslandWorld w({{"CurrentLevel", 2}});
    auto& groups = w.gm().PlayerControll;
    // The last argument picks the mode: true switches just the entry at the index, false switches
    // the whole list and ignores the index. Switching the list off first makes entry 3 the single
    // one left on.
    castaway::GameManager::EnableDisableObject(groups, false, 0, false);
    castaway::GameManager::EnableDisableObject(groups, true, 3, true);
    for (std::size_t i = 0; i < groups.size(); ++i) EXPECT_EQ(groups[i]->isOn(), i == 3) << i;
    castaway::GameManager::EnableDisableObject(groups, true, 99, true);  // out of range: nothing
    castaway::GameManager::EnableDisableObject(groups, true, 0, false);
    for (auto& g : groups) EXPECT_TRUE(g->isOn());
}

TEST(IslandDirector, theMonsterHitCostsTwentyHealth) {
    IslandWorld w({{"CurrentLevel", 2}});
    auto* hub = w.gm().Player->Get<castaway::PlayerEventHandler>();
    // The loss is measured against the health read just before the hit, so the test does not
    // depend on what health step 2 starts with.
    const float before = hub->CurrentHealth();
    w.gm().DemagePlayer();
    EXPECT_FLOAT_EQ(hub->CurrentHealth(), before - 20);
}

TEST(IslandDirector, theRaftSavesOnlyABoneClubAndLoadsTheSecondIsland) {
    // The saved bag holds one entry, ten Wood, so that its removal can be seen below.
    IslandWorld w({{"CurrentLevel", 7}, {"InventorytotalItem", 1}});
    w.e.prefs().SetString("InventoryItemName0", "Wood");
    w.e.prefs().SetInt("InventoryItemQuantity0", 10);
    w.gm().StartRaftAnim();
    EXPECT_EQ(w.Pref("Island_1_Completed"), 1);
    EXPECT_EQ(w.gm().screenFader->CurrentStateName(), "FaderBlack");
    EXPECT_EQ(w.Alpha(w.gm().HUDNavigation.get()), 0);
    // Once the first fade to black has run, the saved bag is replaced by a hotbar with a single
    // Bone Club, the view fades back in and the raft scene takes over from the player's camera.
    w.Seconds(2.1);
    EXPECT_FALSE(w.e.prefs().HasKey("InventoryItemName0"));
    EXPECT_EQ(w.Pref("HotBartotalItems"), 1);
    EXPECT_EQ(w.e.prefs().GetString("HotbarItemName0", ""), "Bone Club");
    EXPECT_EQ(w.gm().screenFader->CurrentStateName(), "FaderWhite");
    EXPECT_TRUE(w.gm().RaftObj->isOnInTree());
    EXPECT_FALSE(w.gm().PLayerCamera->enabled());
    EXPECT_FALSE(w.gm().AIGroup->isOn());
    // The raft ride ends in a second fade to black. The loading panel follows about 2 seconds
    // later, and the new scene is active within 3 more.
    w.Seconds(30);
    EXPECT_EQ(w.gm().screenFader->CurrentStateName(), "FaderBlack");
    w.Seconds(2.1);
    EXPECT_TRUE(w.gm().LoadingPanel->isOnInTree());
    w.Seconds(3);
    EXPECT_EQ(w.e.scenes().activeScene().name, "island-2");
    // Leaving the island does not advance this key; completion is recorded in
    // "Island_1_Completed", and the second island keeps its step under a key of its own.
    EXPECT_EQ(w.Pref("CurrentLevel"), 7);
}

}  // namespace
