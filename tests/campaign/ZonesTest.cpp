/*
 * Checks how the first island's zones and hooks move the stored step, the day clock, the popups
 * and the scene objects. A test starts a world at a step, makes a tagged collider with Thing() and
 * hands it to a zone's trigger method in place of the physics. Where it first waits 3.1 s and
 * closes a popup, it clears the one that the step itself opens, so that later checks see only what
 * the zone brings. The clock is driven by setting an hour and running the seconds that a game hour
 * takes. Several tests are sequences in which one entry decides what the next may do.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "campaign/BeesDamageZone.h"
#include "campaign/BeesPuzzle.h"
#include "campaign/CompFireTrigger.h"
#include "campaign/HutBuildingTrigger.h"
#include "campaign/RaftTrigger.h"
#include "campaign/ShowPopUpOnTrigger.h"
#include "campaign/ToturialTrigger.h"
#include "campaign/UICharacter.h"
#include "inventory/InventoryController.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/SlotBase.h"
#include "platform/survival/TimeOfDay.h"
#include "tests/campaign/IslandWorld.h"

namespace {

using islandtest::IslandWorld;

// Something with a tag touching a zone, as the physics world reports it.
engine::Collider& Thing(IslandWorld& w, const std::string& tag) {
    // Every call makes a new object, so two calls with the same tag give two separate things.
    engine::Object* o = w.e.CreateObject(tag + " thing");
    o->tag = tag;
    return *o->Add<engine::Collider>();
}

template <class Zone>
Zone& ZoneAt(IslandWorld& w, const std::string& path) {
    engine::Object* o = w.At(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->Get<Zone>();
}

survival::TimeOfDay& Day(IslandWorld& w) { return *w.gm().timeOfDay; }

TEST(CampfireSpot, placingTheCampfireMovesTheChainToLightingIt) {
    IslandWorld w({{"CurrentLevel", 2}});
    auto& spot = ZoneAt<castaway::CompFireTrigger>(w, "/Levels/Step2/CampFireSpot 1");
    // An untagged thing in the spot must leave the step at 2; the CompFire tag below is what
    // counts.
    spot.OnTriggerEnter(Thing(w, "Untagged"));
    EXPECT_EQ(w.Pref("CurrentLevel"), 2);

    spot.OnTriggerEnter(Thing(w, "CompFire"));
    EXPECT_EQ(w.Pref("isCampFirePlaced"), 1);
    EXPECT_EQ(w.Pref("CurrentLevel"), 3);
    EXPECT_FALSE(spot.campFireTrigger->isOn());  // the other spot goes
    EXPECT_FALSE(spot.campFireDummy->isOn());
    // The spot that took the campfire stays live. The test of the night finds it switched off once
    // the clock has reached 23.
    EXPECT_TRUE(spot.object().isOnInTree());
    EXPECT_EQ(w.gm().ObjectiveHeading->text, "fireup campfire");
    EXPECT_EQ(w.gm().objectiveTxt[0]->text, "COLLECT FIRE LEAVES AND LOGS TO LIGHT THE FIRE");
    // Step and objective have changed within the trigger call, but the popup comes through a
    // routine and needs a moment.
    w.Seconds(0.1);
    EXPECT_EQ(w.PopupText(), "COLLECT FIRE LEAVES AND LOGS TO LIGHT THE FIRE");
    EXPECT_EQ(w.PopupPicture(), w.popup().sprite[3]);
    EXPECT_FALSE(w.popup().AdOnContinue());
}

TEST(CampfireSpot, aFireLitBeforeAnyCampfireWasPlacedDoesNotStartTheNight) {
    IslandWorld w({{"CurrentLevel", 2}});
    engine::Object* station = w.e.CreateObject("Furnace");
    // No campfire has been placed in a spot, so a burning station must not set the flag.
    w.hooks().stationStartedBurning.Raise(*station);
    EXPECT_EQ(w.Pref("CampFireBurning"), 0);
    // 23 is the hour at which the monster comes when the fire is lit, so it is not the time of day
    // that holds the night back here.
    Day(w).SetHour(23);
    w.Seconds(2.5);
    EXPECT_TRUE(Day(w).IsStopped());
    EXPECT_FALSE(w.gm().BigFootScene[0]->isOn());
    EXPECT_FALSE(w.gm().BigFootScene[1]->isOn());
}

TEST(CampfireSpot, theLitFireLetsTheDayRunAndTheMonsterComesAtTwentyThree) {
    IslandWorld w({{"CurrentLevel", 2}});
    auto& spot = ZoneAt<castaway::CompFireTrigger>(w, "/Levels/Step2/CampFireSpot 1");
    spot.OnTriggerEnter(Thing(w, "CompFire"));
    w.ClosePopup();
    engine::Object* fire = w.e.CreateObject("Campfire(Clone)(Clone)");
    w.hooks().stationStartedBurning.Raise(*fire);
    EXPECT_EQ(w.Pref("CampFireBurning"), 1);
    // The flag works as a signal: the hook sets it to 1, and by 1.05 s it has been noticed, put
    // back to 0 and the clock let go.
    w.Seconds(1.05);
    EXPECT_EQ(w.Pref("CampFireBurning"), 0);
    EXPECT_FALSE(Day(w).IsStopped());
    EXPECT_EQ(w.PopupText(), "STAY CLOSE TO FIRE, SAVE YOURSELF FROM FOREST ANIMALS");
    EXPECT_TRUE(w.popup().AdOnContinue());

    Day(w).m_Hour = 22;
    Day(w).ApplyChanges();
    w.Seconds(2);
    EXPECT_FALSE(Day(w).IsStopped());
    // m_DayDuration is the length of 24 game hours in seconds, so a 24th is one game hour; a day
    // of 300 s would make it 12.5 s. Starting from 22 with 2 s already gone, this wait ends past
    // 23, where the clock has stopped.
    const double toEleven = Day(w).m_DayDuration / 24.0;
    w.Seconds(toEleven);
    EXPECT_TRUE(Day(w).IsStopped());
    EXPECT_EQ(Day(w).Hour(), 23);
    EXPECT_FALSE(spot.object().isOn());
    EXPECT_EQ(w.gm().screenFader->CurrentStateName(), "FaderBlack");
    w.Seconds(3.1);
    // The campfire was placed at spot 1, and it is scene 1 that plays and not scene 0.
    EXPECT_TRUE(w.gm().BigFootScene[1]->isOnInTree());
    EXPECT_FALSE(w.gm().BigFootScene[0]->isOn());
}

TEST(HutSpot, theSpotOfTheOtherFireIsHiddenAtCreation) {
    for (int played : {0, 1}) {
        SCOPED_TRACE(played);
        // HutPlacingPosition has to be stored before the scene loads, because the spots settle
        // whether they show when they are created. 0 keeps HutSpot 0 and hides HutSpot 1, and 1
        // does the reverse.
        IslandWorld w({{"CurrentLevel", 4}, {"HutPlacingPosition", played}});
        EXPECT_EQ(w.Active("/Levels/Step4/HutSpot 0"), played == 0);
        EXPECT_EQ(w.Active("/Levels/Step4/HutSpot 1"), played == 1);
    }
}

TEST(HutSpot, aSleepingBagBeforeTheHutWaitsAndMustComeAgainAfterIt) {
    IslandWorld w({{"CurrentLevel", 4}, {"HutPlacingPosition", 0}});
    w.Seconds(3.1);
    w.ClosePopup();
    auto& spot = ZoneAt<castaway::HutBuildingTrigger>(w, "/Levels/Step4/HutSpot 0");

    spot.OnTriggerEnter(Thing(w, "SleepBag"));
    w.Seconds(0.1);
    EXPECT_EQ(w.PopupText(), "Use Sleep Bag when night comes, hunt animals for food");
    EXPECT_EQ(w.PopupPicture(), w.popup().sprite[6]);
    EXPECT_EQ(w.gm().ObjectiveHeading->text, "Hunt Animal");
    EXPECT_EQ(w.Pref("isSleepingBagPlaced"), 1);
    EXPECT_EQ(w.Pref("CurrentLevel"), 4);  // no hut yet: no evening
    EXPECT_TRUE(Day(w).IsStopped());
    w.ClosePopup();

    spot.OnTriggerEnter(Thing(w, "building"));
    EXPECT_EQ(w.Pref("isBuildingPlaced"), 1);
    EXPECT_EQ(w.Pref("CurrentLevel"), 5);
    // Placing the hut clears the flag that the early bag had set, which is why the bag must come
    // again.
    EXPECT_EQ(w.Pref("isSleepingBagPlaced"), 0);
    EXPECT_FALSE(spot.object().GetChild(0)->isOn());
    EXPECT_EQ(w.gm().ObjectiveHeading->text, "Craft Sleeping bag");
    EXPECT_EQ(w.gm().objectiveTxt[0]->text, "Craft a sleeping bag and place in the hut");
    w.Seconds(0.5);
    EXPECT_EQ(w.PopupText(), "Great Job, Now craft a sleeping bag and place inside the hut");
    EXPECT_TRUE(w.popup().AdOnContinue());
    // Half a second later the step is still 5, so the early bag has not been counted after all.
    EXPECT_EQ(w.Pref("CurrentLevel"), 5);
    w.ClosePopup();

    // The bag again: the evening starts with the monster about.
    spot.OnTriggerEnter(Thing(w, "SleepBag"));
    // One frame is enough: the bag stores step 6, clears its own flag, puts the clock to 17 and
    // lets it run at 300 s a day.
    w.e.Step();
    EXPECT_EQ(w.Pref("CurrentLevel"), 6);
    EXPECT_EQ(w.Pref("isSleepingBagPlaced"), 0);
    EXPECT_EQ(Day(w).Hour(), 17);
    EXPECT_FLOAT_EQ(Day(w).m_DayDuration, 300);
    EXPECT_FALSE(Day(w).IsStopped());
    EXPECT_TRUE(w.gm().BigFootAI->isOnInTree());
}

TEST(HutSpot, aHutWithSeveralWallsInTheSpotCountsAsOnePlacement) {
    IslandWorld w({{"CurrentLevel", 4}, {"HutPlacingPosition", 0}});
    w.Seconds(3.1);
    w.ClosePopup();
    auto& spot = ZoneAt<castaway::HutBuildingTrigger>(w, "/Levels/Step4/HutSpot 0");
    engine::Object* hut = w.e.CreateObject("Building(Clone)");
    hut->tag = "building";
    std::vector<engine::Collider*> walls;
    // Six colliders on one object, each of which enters the spot on its own.
    for (int k = 0; k < 6; ++k) walls.push_back(hut->Add<engine::Collider>());
    // The start of the scene may have counted already, so only the difference is compared.
    const int ratingBefore = w.ratingCounts;
    w.e.log.ClearCaptured();

    for (engine::Collider* wall : walls) spot.OnTriggerEnter(*wall);
    w.Seconds(0.5);
    int placed = 0;
    // Counts how often the placement ran. The step alone could not tell, since storing 5 twice
    // leaves the same value.
    for (const auto& line : w.e.log.Captured()) placed += line.text == "Building PLaced Successfully";
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(w.ratingCounts - ratingBefore, 1);
    EXPECT_EQ(w.Pref("CurrentLevel"), 5);
    EXPECT_EQ(w.PopupText(), "Great Job, Now craft a sleeping bag and place inside the hut");
}

TEST(HutSpot, theMorningAfterTheHutNightSendsThePlayerToTheRaft) {
    IslandWorld w({{"CurrentLevel", 6}, {"HutPlacingPosition", 0}});
    auto& spot = ZoneAt<castaway::HutBuildingTrigger>(w, "/Levels/Step6/HutSpot 0");
    w.gm().BigFootAI->SwitchOn(true);
    // Dropped so that the count of the raft event below leaves out anything sent while the scene
    // started.
    w.events.clear();
    Day(w).SetStopTime(false);
    Day(w).SetHour(7);
    // From 7 one game hour, a 24th of the day, leads to 8, and 0.1 s is added to be past it. The
    // morning stops the clock there.
    w.Seconds(Day(w).m_DayDuration / 24.0 + 0.1);
    EXPECT_EQ(w.Pref("CurrentLevel"), 7);
    EXPECT_FALSE(w.gm().BigFootAI->isOn());
    EXPECT_TRUE(Day(w).IsStopped());
    EXPECT_EQ(Day(w).Hour(), 8);
    EXPECT_FALSE(spot.object().isOn());
    EXPECT_TRUE(w.gm().Levels[7]->isOnInTree());
    EXPECT_EQ(w.gm().ObjectiveHeading->text, "Craft A raft");
    EXPECT_EQ(w.Count("iland_1_7_Craft_raft"), 1);
    // The progress check asked for the same popup again, without an ad, and that one came last.
    EXPECT_EQ(w.PopupText(), "Collect Item to carft a raft to leave this island");
    EXPECT_FALSE(w.popup().AdOnContinue());
}

TEST(HutSpot, sleepingThroughTheHutNightBringsTheMorningAtOnce) {
    IslandWorld w({{"CurrentLevel", 6}, {"HutPlacingPosition", 0}});
    Day(w).SetStopTime(false);
    // At 21 the morning is hours away, so a step of 7 one frame later can come only from the sleep
    // hook.
    Day(w).SetHour(21);
    w.hooks().sleptThroughNight.Raise();
    w.e.Step();
    EXPECT_EQ(w.Pref("CurrentLevel"), 7);
}

TEST(IndicatorZone, speaksOnEveryEntryAndStaysAwayOnceFiredAtTheNextStart) {
    IslandWorld w({{"CurrentLevel", 2}});
    w.Seconds(3.1);
    w.ClosePopup();
    auto& zone = ZoneAt<castaway::ShowPopUpOnTrigger>(w, "/World/Forest/Rock 1/RockIndicator");
    zone.OnTriggerEnter(Thing(w, "Untagged"));
    EXPECT_FALSE(w.e.prefs().HasKey("rockindicator"));
    // Both entries speak although the key is already 1 at the second: the stored value counts only
    // at the next scene start, when the zone stays away.
    for (int entry = 0; entry < 2; ++entry) {
        zone.OnTriggerEnter(Thing(w, "Player"));
        EXPECT_EQ(w.Pref("rockindicator"), 1);
        w.Seconds(0.1);
        EXPECT_EQ(w.PopupText(), zone.message);
        EXPECT_FALSE(w.popup().AdOnContinue());
        w.ClosePopup();
    }
    ASSERT_TRUE(w.e.scenes().LoadSceneNow("island-1"));
    w.e.Step();
    EXPECT_FALSE(w.Active("/World/Forest/Rock 1/RockIndicator"));
}

TEST(IndicatorZone, theCampfireLessonZoneRaisesTheTutorialOnlyUpToItsLevel) {
    for (int level : {4, 11, 12}) {
        SCOPED_TRACE(level);
        IslandWorld w({{"CurrentLevel", 2}, {"ToturialLevel", level}, {"isToturialPoPUpStarted", 1}});
        auto& zone = ZoneAt<castaway::ShowPopUpOnTrigger>(w, "/Levels/Step2/CampFireTutorialZone");
        zone.OnTriggerEnter(Thing(w, "Player"));
        EXPECT_FALSE(w.e.prefs().HasKey("CampFireTutorial"));
        // 4 is raised to 11; 11 stays as it is but still shows its panel; 12 is past the lesson,
        // so neither level nor panel changes.
        EXPECT_EQ(w.Pref("ToturialLevel"), level <= 11 ? 11 : level);
        w.Seconds(0.6);
        EXPECT_EQ(w.Panels(), level <= 11 ? std::vector<int>{11} : std::vector<int>{});
    }
}

TEST(IndicatorZone, takingTheHealingPlantMovesTheChainButLeavingTheSceneDoesNot) {
    {
        IslandWorld w({{"CurrentLevel", 1}});
        w.Seconds(3.1);
        w.ClosePopup();
        w.events.clear();
        w.e.Destroy(w.gm().HealingTree.get());  // picked up
        // The step moves on in the frame after the plant is gone, while the popup follows between
        // 0.9 and 1.1 s later.
        w.e.Step();
        EXPECT_EQ(w.Pref("CurrentLevel"), 2);
        EXPECT_EQ(w.gm().ObjectiveHeading->text, "Craft CampFire");
        EXPECT_EQ(w.gm().objectiveTxt[0]->text, "Craft a campfire and place at any indicated point");
        w.Seconds(0.9);
        EXPECT_FALSE(w.PopupShown());
        w.Seconds(0.2);
        EXPECT_EQ(w.PopupText(), "Great Job, now craft a campfire and follow the arrow to place it");
        EXPECT_EQ(w.PopupPicture(), w.popup().sprite[2]);
        EXPECT_TRUE(w.popup().AdOnContinue());
    }
    {
        IslandWorld w({{"CurrentLevel", 1}});
        // The plant goes here too, together with its scene. Taking that for a pickup would move
        // the run to step 2 just by opening the menu.
        ASSERT_TRUE(w.e.scenes().LoadSceneNow("main-menu"));
        EXPECT_EQ(w.Pref("CurrentLevel"), 1);
    }
}

TEST(IndicatorZone, theForestZoneHidesTheTutorialWhenItsLogsAreTaken) {
    IslandWorld w({{"CurrentLevel", 2}, {"isToturialPoPUpStarted", 1}});
    w.gm().ToturialParentObject->SwitchOn(true);
    // Removed as if it had been picked up. Unlike the healing plant, this only hides the tutorial
    // and leaves the step at 2.
    w.e.Destroy(w.At("/World/Supplies/Fallen Logs"));
    w.e.Step();
    EXPECT_FALSE(w.gm().ToturialParentObject->isOn());
    EXPECT_EQ(w.Pref("CurrentLevel"), 2);
}

TEST(StartingZone, theFirstExitOfARunPointsAtTheBox) {
    IslandWorld w({{"CurrentLevel", 1}, {"isToturialPoPUpStarted", 1}});
    w.Seconds(3.1);
    w.ClosePopup();
    auto& zone = ZoneAt<castaway::ToturialTrigger>(w, "/World/StartingZone");
    zone.OnTriggerExit(Thing(w, "Untagged"));
    EXPECT_FALSE(zone.IsActive());
    // Switched on by hand, so that the player's exit has something to hide.
    w.gm().ToturialParentObject->SwitchOn(true);
    zone.OnTriggerExit(Thing(w, "Player"));
    // Set by the first exit of the player and not by the untagged one; the second exit then brings
    // no popup.
    EXPECT_TRUE(zone.IsActive());
    EXPECT_FALSE(w.gm().ToturialParentObject->isOn());
    w.Seconds(0.1);
    EXPECT_EQ(w.PopupText(), "Open box to get food and water to survive");
    w.ClosePopup();
    zone.OnTriggerExit(Thing(w, "Player"));
    w.Seconds(0.1);
    EXPECT_FALSE(w.PopupShown());
}

TEST(BeesNest, theNestShowsWhetherItWasBurntAtCreation) {
    for (int solved : {0, 1}) {
        SCOPED_TRACE(solved);
        IslandWorld w({{"BeesPuzzleSolved", solved}});
        auto* nest = w.At("/World/BeesNest")->Get<engine::Renderer>();
        // A burnt nest is black and a whole one white, so one value serves for all three colour
        // channels.
        const float c = solved ? 0.0f : 1.0f;
        EXPECT_EQ(nest->color(), (engine::Color{c, c, c, 1}));
        EXPECT_EQ(w.Active("/World/BeesNest/Swarm"), solved == 0);
    }
}

TEST(BeesNest, fireHeldInTheSwarmThinsItBlackensTheNestAndBurnsItOut) {
    IslandWorld w({{"CurrentLevel", 2}});
    w.Seconds(3.1);
    w.ClosePopup();
    auto& bees = ZoneAt<castaway::BeesPuzzle>(w, "/World/BeesNest/Swarm");
    auto* particles = bees.beesParticle.get();
    engine::Collider& fire = Thing(w, "Fire");
    bees.OnTriggerStay(Thing(w, "Untagged"));
    EXPECT_FLOAT_EQ(bees.BeesHealth, 100);
    bees.OnTriggerStay(fire);
    // One stay in the fire costs 0.2 of the 100 health.
    EXPECT_NEAR(bees.BeesHealth, 99.8f, 1e-4);
    EXPECT_EQ(particles->maxParticles, 399);
    EXPECT_EQ(bees.material->color(), (engine::Color{1, 1, 1, 1}));
    // Five seconds of physics steps in the fire: half black.
    const int halfway = static_cast<int>(std::lround(5.0 / w.e.time.deltaTime));
    // The count follows from the engine's own step length. With steps of 0.02 s it would be 250
    // stays, and 250 times 0.2 takes the health to about half, which the nest's colour follows.
    for (int i = 0; i < halfway; ++i) bees.OnTriggerStay(fire);
    EXPECT_NEAR(bees.material->color().r, 0.5f, 0.02f);
    EXPECT_FALSE(w.PopupShown());

    while (bees.BeesHealth > 0) bees.OnTriggerStay(fire);
    // The loop above ends with the stay that uses up the health, and that same call stores the
    // key, switches the swarm off and opens the popup.
    EXPECT_EQ(w.Pref("BeesPuzzleSolved"), 1);
    EXPECT_FALSE(bees.object().isOn());
    ASSERT_TRUE(w.PopupShown());  // at once, not through the routine
    EXPECT_EQ(w.PopupText(), "great, you have burn honey bees nest");
    EXPECT_TRUE(w.popup().AdOnContinue());
    // Stays that still come put it back when it is closed.
    w.ClosePopup();
    // Even an untagged thing brings the popup back: once the swarm is burnt out, the tag no longer
    // matters.
    bees.OnTriggerStay(Thing(w, "Untagged"));
    EXPECT_TRUE(w.PopupShown());
}

TEST(BeesNest, theSwarmStingsWithoutATorchAndHintsOncePerRun) {
    IslandWorld w({{"CurrentLevel", 2}});
    w.Seconds(3.1);
    w.ClosePopup();
    auto& swarm = ZoneAt<castaway::BeesDamageZone>(w, "/World/BeesNest/Swarm");
    auto* hub = w.gm().Player->Get<castaway::PlayerEventHandler>();
    engine::Collider* player = w.gm().Player->Get<engine::Collider>();
    ASSERT_NE(player, nullptr);
    const float dt = w.e.time.deltaTime;
    float before = hub->CurrentHealth();
    swarm.OnTriggerStay(*player);
    float sting = before - hub->CurrentHealth();
    // The damage lies in a range per second, from x to y, scaled to one step; the 1e-5 allows for
    // float rounding.
    EXPECT_GE(sting, swarm.damagePerSecond.x * dt - 1e-5f);
    EXPECT_LE(sting, swarm.damagePerSecond.y * dt + 1e-5f);
    EXPECT_TRUE(swarm.HintShown());
    EXPECT_EQ(w.PopupText(), "use fire tourch to burn the honey bees nest");
    EXPECT_FALSE(w.popup().AdOnContinue());
    w.ClosePopup();
    // The hint has been given in this run, so ten more stays must not bring it up again.
    for (int i = 0; i < 10; ++i) swarm.OnTriggerStay(*player);
    EXPECT_FALSE(w.PopupShown());

    // A torch in hand keeps the bees off.
    auto* inventory = castaway::InventoryController::Find(w.e);
    // One torch asked for and one added. Reading slot 0 next relies on the hotbar having been
    // empty.
    ASSERT_EQ(inventory->AddItem("Torch", 1, "Hotbar"), 1);
    auto torch = survival::ItemCollectionRegistry::Find(w.e, "Hotbar")->GetSlot(0)->CurrentItem();
    ASSERT_TRUE(torch);
    // Set on the hub directly, without selecting a hotbar slot.
    hub->EquippedItem.Set(torch);
    // Read afresh, because the stings since the first reading may have lowered the health.
    before = hub->CurrentHealth();
    for (int i = 0; i < 10; ++i) swarm.OnTriggerStay(*player);
    EXPECT_FLOAT_EQ(hub->CurrentHealth(), before);
}

TEST(RaftZone, onlyTheRaftEndsTheIsland) {
    IslandWorld w({{"CurrentLevel", 7}});
    auto& zone = ZoneAt<castaway::RaftTrigger>(w, "/Levels/Step7/RaftZone");
    // The player alone must not end the island; the key may not even exist until the raft is
    // there.
    zone.OnTriggerEnter(Thing(w, "Player"));
    EXPECT_FALSE(w.e.prefs().HasKey("Island_1_Completed"));
    zone.OnTriggerEnter(Thing(w, "Raft"));
    EXPECT_EQ(w.Pref("Island_1_Completed"), 1);
}

TEST(FrameworkHooks, aMineableOfAPuzzleNameWritesItsKey) {
    IslandWorld w({{"CurrentLevel", 2}});
    engine::Object* tree = w.e.CreateObject("Tree");
    for (const char* name : {"Wood", "cutgatepuzzle", "cutgatepuzzleSolved", "CutGatePuzzle"})
        w.hooks().mineableDestroyed.Raise(*tree, name);
    // Each of the two exact names stores 1 under itself. "Wood" is no puzzle, and "CutGatePuzzle"
    // differs only in its capitals, so case counts.
    EXPECT_EQ(w.Pref("cutgatepuzzle"), 1);
    EXPECT_EQ(w.Pref("cutgatepuzzleSolved"), 1);
    EXPECT_FALSE(w.e.prefs().HasKey("Wood"));
    EXPECT_FALSE(w.e.prefs().HasKey("CutGatePuzzle"));
}

TEST(UICharacterTest, theModelShowsExactlyWhileItsPanelIsVisible) {
    IslandWorld w({{"CurrentLevel", 2}});
    engine::Object* panel = w.e.CreateObject("Character Panel");
    auto* group = panel->Add<engine::CanvasGroup>();
    engine::Object* model = w.e.CreateObject("Model");
    panel->Add<castaway::UICharacter>()->character = model;
    // Off, on, off and on again, so the model has to follow in both directions; 0.3 shows that a
    // half-faded panel already counts as visible.
    for (float alpha : {0.0f, 0.3f, 0.0f, 1.0f}) {
        group->alpha = alpha;
        // The alpha is looked at as the frame runs, so the model follows only after a step.
        w.e.Step();
        EXPECT_EQ(model->isOn(), alpha != 0) << alpha;
    }
}

}  // namespace
