/*
 * Checks the second island's campaign director, whose progress is the step stored under
 * "CurrentLevelIsland_2". Some tests start the scene at a seeded step and compare the groups,
 * objective panel, markers, popup and events with a table. Others act in the world, by killing
 * guards, picking up oil cans, wearing leather or entering a zone, and check that the stored step
 * moves when it should and that the director follows in the same session. Guard deaths, the can
 * count and the zone visit have stored keys too, so seeding those keys stands for a relaunch in
 * the middle of the chain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "campaign/EntityDeathRecord.h"
#include "campaign/ManagerIsland2.h"
#include "campaign/levelUpGrade.h"
#include "inventory/ControllEnableDisable.h"
#include "inventory/Slot.h"
#include "platform/engine/Collider.h"
#include "platform/npckit/CharacterDamage.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDatabase.h"
#include "platform/survival/ItemPickup.h"
#include "tests/campaign/IslandTwoWorld.h"

namespace {

using islandtest::IslandTwo;
using islandtest::Seed;

// One row holds what a scene start at a stored step must show. There is no done count or icon
// here, because the test derives both from the step number.
struct StepCase {
    int step;
    const char* heading;  // null: no objective
    const char* line1;
    const char* line2;
    const char* popup;   // null: none
    const char* marker;  // switched on by the step, or null
    const char* event;   // null: none
};

// The strings are compared exactly, so the game's spelling has to be kept. Step 9 is the one row
// with a popup at the scene start, and step 7 the one without an event. Step 9's event carries the
// number 2_4 rather than 2_9, so event names cannot be built from the step.
const std::vector<StepCase> kSteps = {
    {1, "kill guard", "there is a tribe here on the island, two guards are patroling. take them down.", "",
     nullptr, nullptr, "iland_2_1_killguard"},
    {2, "Craft weapon", "Craft more weapon to fight with tribes and kill them", "", nullptr, nullptr,
     "iland_2_2_craft_weapons"},
    {3, "Craft Leather cloth",
     "wear Leather cloth to look like tribes and meet with master to get maps to go home", "", nullptr,
     nullptr, "iland_2_3_craft_cloth"},
    {4, "Meet With Master", "GREAT JOB, FOLLOW THE POINTER LOCATION TO MEET WITH MASTER",
     "before entering into tribe master camp, hide all your weapon.", nullptr, "/Indicators/MasterBase",
     "iland_2_4_MeetMaster"},
    {5, "Find Boat Base",
     "OH, THE MOTOR ENGINE OF THE BOAT IS BROKEN, YOU HAVE TO FIND THE MECHANICE TO FIX IT", "", nullptr,
     "/Indicators/BoatBase", "iland_2_5_findboat"},
    {6, "Find Machanic", "Find Machanic in people coloney to repair boat", "", nullptr,
     "/Indicators/Mechanic", "iland_2_6_find_machanic"},
    {7, "goto boat base", "Machanic Will Follow You, get bact to dock to repair the boat engin", "", nullptr,
     "/Indicators/Dock", nullptr},
    {8, "Find oil can", "find 5 oil cans from different coloney and get back to dock", "", nullptr, nullptr,
     "iland_2_8_find_oil_can"},
    {9, "Find the boat to go home", "you have collected all oil cans, find boat to go home", "",
     "you have collected all oil cans, find boat to go home", "/Indicators/BoatHome",
     "iland_2_4_GameComplete"},
};

TEST(SecondIslandDirector, eachStepShowsItsObjectiveMarkersAndEventAtTheSceneStart) {
    for (const auto& c : kSteps) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        IslandTwo w({{"CurrentLevelIsland_2", c.step}});
        castaway::ManagerIsland2& d = w.d();
        engine::Object* group = d.Levels[static_cast<std::size_t>(c.step)].get();
        EXPECT_TRUE(group->isOnInTree());
        EXPECT_LT(engine::Vec3::Distance(d.Player->Position(), group->FindChild("StartPoint")->Position()),
                  0.2f);
        // The step groups exclude one another: of indices 0 to 9, just the one for the stored step
        // may be switched on.
        for (int other = 0; other < 10; ++other) {
            if (other != c.step) {
                EXPECT_FALSE(d.Levels[static_cast<std::size_t>(other)]->isOn()) << other;
            }
        }
        if (c.heading) {
            EXPECT_EQ(d.ObjectiveHeading->text, c.heading);
            EXPECT_EQ(d.objectiveTxt[0]->text, c.line1);
            EXPECT_EQ(d.objectiveTxt[1]->text, c.line2);
            EXPECT_EQ(d.objectiveTxt[2]->text, "");
            const int n = c.step - 1;  // the done count, and the icon up to the last one
            // The icon stops at the last picture when there are fewer pictures than steps. With 7
            // pictures, step 9 has n = 8 and would use picture 6.
            const int icon = std::min(n, static_cast<int>(d.objectiveImage.size()) - 1);
            EXPECT_EQ(d.objectiveCurrentIcon->sprite, d.objectiveImage[static_cast<std::size_t>(icon)]);
            // Both lists are walked with the size of the done list, so the to-do list must be at
            // least as long. At step 4, n is 3: done markers 0 to 2 are on, to-do markers from 4
            // upward are on, and index 3 is off in both.
            for (int i = 0; i < static_cast<int>(d.ObjectiveCompleted.size()); ++i) {
                EXPECT_EQ(d.ObjectiveCompleted[static_cast<std::size_t>(i)]->isOn(), i < n) << "done " << i;
                EXPECT_EQ(d.ObjectiveRemaining[static_cast<std::size_t>(i)]->isOn(), i > n) << "to do " << i;
            }
        } else {
            EXPECT_EQ(d.ObjectiveHeading->text, "");
        }
        if (c.marker) {
            EXPECT_TRUE(w.Active(c.marker));
        }
        // The mechanic in the colony and the one who follows the player are separate objects. Step
        // 6 shows the first and step 7 the second, so the two are never visible together.
        EXPECT_EQ(w.Active("/AIGroup/Mechanic Colony/Mechanic"), c.step == 6);
        EXPECT_EQ(w.Active("/AIGroup/Mechanic Follower"), c.step == 7);
        EXPECT_EQ(w.events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        // The popup of step 9 has no noticeable delay, so a tenth of a second is enough to show
        // it, or to show that another step raises none.
        w.Seconds(0.1);
        EXPECT_EQ(w.Popup2Shown(), c.popup != nullptr);
        if (c.popup) {
            EXPECT_EQ(w.Popup2Text(), c.popup);
            EXPECT_EQ(w.popup2().MainImage->sprite, w.popup2().sprite[7]);
            EXPECT_TRUE(w.popup2().AdOnContinue());
        }
        // The HUD stays up behind this island's popup.
        EXPECT_EQ(w.Alpha(d.mainCanvas.get()), 1);
    }
}

// An empty seed means no step is stored, so the scene opens on the flight with the player's camera
// off and the HUD hidden.
TEST(SecondIslandDirector, theOpeningFlightEndsOnStepOneWithItsPopupAndNoEventUntilTheNextStart) {
    IslandTwo w({});
    castaway::ManagerIsland2& d = w.d();
    EXPECT_FALSE(d.PLayerCamera->enabled());
    EXPECT_EQ(w.Alpha(d.HUDNavigation.get()), 0);
    EXPECT_TRUE(d.StartCameraAnimation->isOnInTree());
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 0);

    w.Seconds(10.2);  // the flight's last key calls the director through the camera animator
    EXPECT_TRUE(d.PLayerCamera->enabled());
    EXPECT_EQ(w.Alpha(d.HUDNavigation.get()), 1);
    EXPECT_FALSE(d.StartCameraAnimation->isOn());
    // The end of the flight stores step 1 itself, so the next start takes the ordinary path
    // through step 1.
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 1);
    ASSERT_TRUE(w.Popup2Shown());
    EXPECT_EQ(w.Popup2Text(),
              "all you gathered resources were lost on the island. you have only bone club, go and collect "
              "resources");
    EXPECT_TRUE(w.popup2().AdOnContinue());
    EXPECT_EQ(d.ObjectiveHeading->text, "kill guard");
    // This line ends in a space, while the line shown by a scene start at step 1 does not. The two
    // are separate texts, and a change to one does not carry over to the other.
    EXPECT_EQ(d.objectiveTxt[0]->text,
              "there is a tribe here on the island, two guards are patroling. take them down. ");
    // Step 1 was reached during play here, and its event belongs to a scene start at that step, as
    // the table test shows.
    EXPECT_TRUE(w.events.empty());
}

TEST(SecondIslandDirector, theSecondPatrolGuardDownInEitherOrderMovesTheChainOnce) {
    // Both orders are tried because each guard has a key of its own, and whichever dies second has
    // to find the other's key already set.
    const std::vector<std::vector<std::string>> orders = {{"Guard A", "Guard B"}, {"Guard B", "Guard A"}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0] + " first");
        IslandTwo w({{"CurrentLevelIsland_2", 1}});
        w.Kill("/AIGroup/" + order[0]);
        // Four seconds is longer than the 3-second delay of the popup checked below, so a chain
        // moved too early by the first death would show itself here.
        w.Seconds(4);
        EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 1);
        EXPECT_EQ(w.Pref(order[0] == "Guard A" ? "GuardA" : "GuardB"), 1);
        EXPECT_FALSE(w.Popup2Shown());

        w.Kill("/AIGroup/" + order[1]);
        EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 2);
        EXPECT_EQ(w.d().ObjectiveHeading->text, "Craft weapon");
        // Brackets the popup's delay: hidden at 2.9 seconds after the second death, shown at 3.1.
        // The stored step and the heading, by contrast, have changed at once.
        w.Seconds(2.9);
        EXPECT_FALSE(w.Popup2Shown());
        w.Seconds(0.2);
        ASSERT_TRUE(w.Popup2Shown());
        EXPECT_EQ(w.Popup2Text(), "Great, Now craft more weapon and item to fight with tribes and animals");
        EXPECT_EQ(w.Failure(), "(no failure)");
    }
}

TEST(SecondIslandDirector, aRememberedGuardStaysDeadAndTheShipAreaGuardNeverMovesTheChain) {
    // Guard A's death is seeded as already stored, so he is switched off from the start while
    // Guard B is still active.
    IslandTwo w({{"CurrentLevelIsland_2", 1}, {"GuardA", 1}});
    EXPECT_FALSE(w.At("/AIGroup/Guard A")->isOn());
    EXPECT_TRUE(w.Active("/AIGroup/Guard B"));
    // Its partner key (Guard A's) is set, but a ship-area guard only records its own death.
    w.Kill("/AIGroup/Ship Area Guard");
    // The wait again outlasts the 3-second popup delay, so a chain that moved by mistake would
    // have raised its message.
    w.Seconds(4);
    EXPECT_EQ(w.Pref("ShipAreaGuard"), 1);
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 1);
    EXPECT_FALSE(w.Popup2Shown());
}

TEST(SecondIslandDirector, killingInTheMastersCampFailsTheRunWithoutTouchingTheChain) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {{"/AIGroup/Master Camp/Master", "You Killed the Master"},
                          {"/AIGroup/Master Camp/Camp Guard", "do not kill any tribe people in master camp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Step 4 is the one that sends the player to meet the master, and a failed run must leave
        // it stored so that the same step can be played again.
        IslandTwo w({{"CurrentLevelIsland_2", 4}});
        w.Kill(c.path);
        EXPECT_EQ(w.Failure(), c.message);
        EXPECT_TRUE(w.e.log.Contains("Here"));
        EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 4);
    }
}

TEST(SecondIslandDirector, oilCansCountAcrossRelaunchesAndASixthShowsTheEndAgain) {
    {
        // Three cans are already counted, so the first pickup makes 4 and changes nothing else,
        // while the second makes 5 and moves the chain to step 9.
        IslandTwo w({{"CurrentLevelIsland_2", 8}, {"OilCansCount", 3}});
        w.At("/OilCans/Oil Can 0")->Get<survival::ItemPickup>()->PickUp();
        w.Seconds(0.1);
        EXPECT_EQ(w.Pref("OilCansCount"), 4);
        EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 8);
        // A collected can is gone from the scene, so looking it up by path gives null.
        EXPECT_EQ(w.At("/OilCans/Oil Can 0"), nullptr);
        EXPECT_FALSE(w.Popup2Shown());

        w.At("/OilCans/Oil Can 1")->Get<survival::ItemPickup>()->PickUp();
        w.Seconds(0.1);
        EXPECT_EQ(w.Pref("OilCansCount"), 5);
        EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 9);
        ASSERT_TRUE(w.Popup2Shown());
        EXPECT_EQ(w.Popup2Text(), "you have collected all oil cans, find boat to go home");
        EXPECT_TRUE(w.Active("/Indicators/BoatHome"));
        // The panel moves on with it: no oil can is left to find, to the end screen.
        EXPECT_EQ(w.d().ObjectiveHeading->text, "Find the boat to go home");
        EXPECT_EQ(w.d().objectiveTxt[0]->text, "you have collected all oil cans, find boat to go home");
    }
    // After a relaunch at step 9 a sixth can writes step 9 and brings the message back.
    IslandTwo w({{"CurrentLevelIsland_2", 9}, {"OilCansCount", 5}});
    w.Seconds(0.1);
    // A start at step 9 raises this message by itself. It is switched off first, so that seeing it
    // again below can be credited to the sixth can.
    w.d().PopUpMessage->SwitchOn(false);
    w.At("/OilCans/Oil Can 2")->Get<survival::ItemPickup>()->PickUp();
    w.Seconds(0.1);
    EXPECT_EQ(w.Pref("OilCansCount"), 6);
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 9);
    EXPECT_TRUE(w.Popup2Shown());
}

// A count at the largest whole number (an edited or damaged store) stays there, never wraps.
TEST(SecondIslandDirector, anOilCanCountAtTheLargestNumberStaysThere) {
    // Adding one to the largest int is undefined behaviour in C++, so the limit has to be
    // respected before the addition. Two cans are picked up to show that the count holds more than
    // once.
    IslandTwo w({{"CurrentLevelIsland_2", 9}, {"OilCansCount", std::numeric_limits<int>::max()}});
    for (const char* can : {"/OilCans/Oil Can 0", "/OilCans/Oil Can 1"}) {
        w.At(can)->Get<survival::ItemPickup>()->PickUp();
        w.Seconds(0.1);
        EXPECT_EQ(w.Pref("OilCansCount"), std::numeric_limits<int>::max()) << can;
    }
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 9);
}

TEST(SecondIslandDirector, anOilCanCountsAndGoesEvenWhenTheBagIsFull) {
    IslandTwo w({{"CurrentLevelIsland_2", 8}});
    auto* bag = survival::ItemCollectionRegistry::Find(w.e, "Inventory");
    ASSERT_NE(bag, nullptr);
    auto stone = survival::ItemDatabase::Load(w.e, "items")->GetItemByName("Stone");
    ASSERT_NE(stone, nullptr);
    int added = 0;
    // Asks for far more stones than are expected to fit, so the bag is filled up; added receives
    // how many went in. The assertion guards against a call that added nothing and left the bag
    // empty.
    bag->TryAddItem(stone, 100000, added);
    ASSERT_GT(added, 0);
    w.At("/OilCans/Oil Can 3")->Get<survival::ItemPickup>()->PickUp();
    w.Seconds(0.1);
    // No count was seeded, so the first can brings it to 1 although the bag has no room for it.
    EXPECT_EQ(w.Pref("OilCansCount"), 1);
    EXPECT_EQ(w.At("/OilCans/Oil Can 3"), nullptr);
}

TEST(SecondIslandDirector, theStepZoneWritesItsStepOnceOnThePlayersEntry) {
    IslandTwo w({{"CurrentLevelIsland_2", 2}});
    auto* zone = w.At("/Levels/Step2/CraftClothZone")->Get<castaway::levelUpGrade>();
    engine::Object* other = w.e.CreateObject("boar");
    // The trigger is called directly with a collider that does not belong to the player, and the
    // stored step must stay at 2.
    zone->OnTriggerEnter(*other->Add<engine::Collider>());
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 2);

    zone->OnTriggerEnter(w.PlayerBody());
    EXPECT_EQ(w.Pref("isLeatherZoneVisited"), 1);
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 3);
    EXPECT_EQ(w.d().ObjectiveHeading->text, "Craft Leather cloth");
    // The zone's message follows the step change with a delay, so the panel is checked before this
    // wait and the popup after it.
    w.Seconds(1.1);
    ASSERT_TRUE(w.Popup2Shown());
    EXPECT_EQ(w.Popup2Text(), zone->Message);
    EXPECT_TRUE(w.popup2().AdOnContinue());

    // Written once: a later entry with the chain elsewhere leaves it alone.
    w.e.prefs().SetInt("CurrentLevelIsland_2", 5);
    zone->OnTriggerEnter(w.PlayerBody());
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 5);
}

TEST(SecondIslandDirector, theLeatherStepReachesThisDirectorsMarkerPopupAndObjective) {
    IslandTwo w({{"CurrentLevelIsland_2", 3}});
    // The calls below go through the CampaignDirector that Find returns, not through
    // ManagerIsland2, so they prove that code which does not know the island reaches this one's
    // markers, popup and panel.
    castaway::CampaignDirector* director = castaway::CampaignDirector::Find(w.e);
    ASSERT_TRUE(director);
    EXPECT_EQ(director->Island(), 2);
    director->SwitchOnMasterBaseMarker();
    director->MessagePopUp(0, 4, "worn", true);
    director->UpdateObjective(3, "Meet With Master", 3, "a", "b", "");
    w.Seconds(0.1);
    EXPECT_TRUE(w.Active("/Indicators/MasterBase"));
    EXPECT_EQ(w.Popup2Text(), "worn");
    EXPECT_EQ(w.d().objectiveTxt[1]->text, "b");
}

TEST(SecondIslandDirector, aStepWrittenInPlayBringsItsContentOnWithoutARelaunch) {
    struct Case {
        const char* what;
        Seed seed;
        std::function<void(IslandTwo&)> move;
        int step;
        const char* zone;  // the content of the new step that moves the chain on
    };
    // Every seed stops just short of a step change, and the move supplies what is missing: both
    // guards, the four leather pieces, or the fifth can on top of a stored 4.
    const Case cases[] = {
        {"the second guard down",
         {{"CurrentLevelIsland_2", 1}},
         [](IslandTwo& w) {
             w.Kill("/AIGroup/Guard A");
             w.Kill("/AIGroup/Guard B");
         },
         2,
         "/Levels/Step2/CraftClothZone"},
        {"the whole leather set worn",
         {{"CurrentLevelIsland_2", 3}},
         [](IslandTwo& w) {
             w.Wear({{"Head Equipment", "Leather Helmet"},
                     {"Torso Equipment", "Leather Chestplate"},
                     {"Legs Equipment", "Leather Leggings"},
                     {"Feet Equipment", "Leather Boots"}});
         },
         4,
         "/Levels/Step4/MasterMeet"},
        {"the fifth oil can",
         {{"CurrentLevelIsland_2", 8}, {"OilCansCount", 4}},
         [](IslandTwo& w) { w.At("/OilCans/Oil Can 0")->Get<survival::ItemPickup>()->PickUp(); },
         9,
         "/Levels/Step9/Departure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IslandTwo w(c.seed);
        w.Seconds(0.1);
        // The new step's zone must be inactive beforehand; otherwise finding it active after the
        // move would prove nothing.
        EXPECT_FALSE(w.Active(c.zone));
        c.move(w);
        // The world is kept and gets a moment to run, so the new group has to come on within the
        // same session and not through a fresh scene start.
        w.Seconds(0.1);
        EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), c.step);
        EXPECT_TRUE(w.Active(c.zone));
    }
}

}  // namespace
