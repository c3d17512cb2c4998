/*
 * Checks what the second island's trigger zones do to the stored step, the popups, the camera, the
 * fader and the scene objects. Each test builds an IslandTwo from stored values, with
 * CurrentLevelIsland_2 set to the step it needs, and calls a zone's trigger method by hand with
 * the collider that is to touch it. Much of the outcome comes after a delay, so checks often sit
 * in pairs, just before and just after something is due. Worlds are not shared between tests, but
 * within one test the calls build on each other and their order counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/CatchMachanic.h"
#include "campaign/MachnicnAITrigger.h"
#include "campaign/ManagerIsland2.h"
#include "campaign/MasterBaseTriger.h"
#include "campaign/MessagePopUp.h"
#include "campaign/TalkWithMachanic.h"
#include "campaign/TriggerHandler.h"
#include "characters/AI.h"
#include "inventory/ControllEnableDisable.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/survival/EntityDetection.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDatabase.h"
#include "tests/campaign/IslandTwoWorld.h"

namespace {

using islandtest::IslandTwo;
using islandtest::Seed;

// Collection name and item name of each piece. The order matters: the attack test wears the first
// few entries, so three pieces means everything but the boots.
const std::vector<std::pair<const char*, const char*>> kLeather = {{"Head Equipment", "Leather Helmet"},
                                                                   {"Torso Equipment", "Leather Chestplate"},
                                                                   {"Legs Equipment", "Leather Leggings"},
                                                                   {"Feet Equipment", "Leather Boots"}};

TEST(MasterCamp, aWeaponOrAMissingLeatherPieceWarnsOnEntry) {
    struct Case {
        const char* hand;
        bool leather;
        const char* shown;  // the popup left on screen 3 s after the entry
    };
    // All four combinations of weapon and leather. Missing leather outranks the weapon: a Bone
    // Club without leather brings the leather message, and the weapon gets its own warning only
    // when the set is complete.
    const Case cases[] = {
        {"Bone Club", false, "Craft and wear leather cloth before entering to master base camp, tribe w"},
        {"Bone Club", true, "before entering into tribe master camp, hide all your weapon."},
        {"", false, "Craft and wear leather cloth before entering to master base camp, tribe w"},
        {"", true, "(no popup)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hand) + (c.leather ? " with leather" : " without leather"));
        // A new world for each row, so that no clothes, weapon or popup carry over from the row
        // before.
        IslandTwo w({{"CurrentLevelIsland_2", 4}});
        if (c.leather) w.Wear(kLeather);
        // An empty name stands for bare hands, and then Hold is not called at all.
        if (*c.hand) w.Hold(c.hand);
        auto& camp = w.ZoneAt<castaway::MasterBaseTriger>("/Levels/Step4/MasterBase");
        camp.OnTriggerEnter(w.Tagged("Untagged"));
        camp.OnTriggerEnter(w.Body("/Player"));
        // 2.9 s and then 3.1 s after the entry bracket the three-second delay, which leaves room
        // for the wait to end on a whole frame.
        w.Seconds(2.9);
        EXPECT_FALSE(w.Popup2Shown());
        w.Seconds(0.2);
        EXPECT_EQ(w.Popup2Text(), c.shown);
    }
}

TEST(MasterCamp, aWeaponHeldInsideUnmasksThePlayerForFiveSecondsAtATime) {
    IslandTwo w({{"CurrentLevelIsland_2", 4}});
    w.Wear(kLeather);
    auto& camp = w.ZoneAt<castaway::MasterBaseTriger>("/Levels/Step4/MasterBase");
    // Looks the member up on each call and reads its isHuman flag. In this test true means that
    // the player is still masked and false that he is unmasked.
    auto human = [&](const char* member) {
        return w.At(std::string("/AIGroup/Master Camp/") + member)->Get<survival::EntityDetection>()->isHuman;
    };
    // Leather on and hands empty: this stay gives the baseline that the spear changes below.
    camp.OnTriggerStay(w.Body("/Player"));
    EXPECT_TRUE(human("Master"));
    EXPECT_TRUE(human("Camp Guard"));

    w.Hold("Wood Spear");
    camp.OnTriggerStay(w.Body("/Player"));
    EXPECT_FALSE(human("Master"));
    EXPECT_FALSE(human("Camp Guard"));
    w.Seconds(4.9);
    // This stay comes at 4.9 s and the next check at 5.1 s. Had it restarted the five seconds, the
    // flags would stay false until 9.9 s and that check would fail.
    camp.OnTriggerStay(w.Body("/Player"));  // already unmasked: the cool-down is not restarted
    w.Seconds(0.2);
    EXPECT_TRUE(human("Master"));
    EXPECT_FALSE(camp.IsActive());
    // The spear is still in hand, so the first stay after the cool-down unmasks the player again.
    camp.OnTriggerStay(w.Body("/Player"));
    EXPECT_FALSE(human("Camp Guard"));
}

// No zone is called here. The player is placed in front of the guard and the AI runs by itself;
// the guard's target and the player's health show what it decided.
TEST(MasterCamp, theCampAttacksAPlayerItSeesThroughAndLeavesOneInTheWholeLeatherSet) {
    struct Case {
        const char* what;
        int pieces;  // leather pieces worn, in kLeather's order
        const char* hand;
        // True means that the guard has the player as target after 4 s and then hurts him; false
        // means that he has no such target at 4 s and the health is still full at 10 s.
        bool attacked;
    };
    // Three pieces protect no better than none, and a weapon undoes the whole set, so only the
    // third row is left alone.
    const Case cases[] = {
        {"in everyday clothes", 0, "", true},
        {"three pieces short of the set", 3, "", true},
        {"in the whole leather set", 4, "", false},
        {"in the set, a weapon in hand", 4, "Wood Spear", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IslandTwo w({{"CurrentLevelIsland_2", 4}});
        // Copies the front of the table: 3 gives helmet, chestplate and leggings, and 0 gives an
        // empty list. A count above 4 would run past the end of the table.
        w.Wear({kLeather.begin(), kLeather.begin() + c.pieces});
        if (*c.hand) w.Hold(c.hand);
        // Inside the camp, a few steps in front of the camp guard.
        engine::Object* guard = w.At("/AIGroup/Master Camp/Camp Guard");
        engine::Object* player = w.At("/Player");
        // Worked out from the guard's own position and facing, so the player still stands before
        // him if the scene places the guard elsewhere.
        player->SetPosition(guard->Position() + guard->Forward() * 4 + engine::Vec3{0, 0.2f, 0});
        auto* hub = player->Get<castaway::PlayerEventHandler>();
        auto* ai = guard->Get<castaway::AI>();
        w.Seconds(4);
        // The comparison is itself a yes or no, so one line serves the rows that expect an attack
        // and the one that does not.
        EXPECT_EQ(ai->target.get() == player, c.attacked);
        if (c.attacked) {
            EXPECT_TRUE(w.Until([&] { return hub->CurrentHealth() < 100; }, 6)) << "the guard strikes";
        } else {
            // A blow can be waited for until it lands, but its absence shows only by letting the
            // whole time pass.
            w.Seconds(6);
            EXPECT_FLOAT_EQ(hub->CurrentHealth(), 100);
        }
    }
}

TEST(StagedZones, theBrokenEngineSceneSendsThePlayerToFindTheMechanic) {
    IslandTwo w({{"CurrentLevelIsland_2", 5}});
    auto& zone = w.ZoneAt<castaway::TriggerHandler>("/Levels/Step5/BoatBaseZone");
    zone.OnTriggerEnter(w.Tagged("Machnic"));
    EXPECT_FALSE(w.At("/BoatEngineScene")->isOn());
    zone.OnTriggerEnter(w.Body("/Player"));
    EXPECT_EQ(w.Fader(), "FaderBlack");
    // With the collider off from the moment of entry, the physics cannot report a second entry
    // while the scene plays.
    EXPECT_FALSE(zone.object().Get<engine::Collider>()->enabled());
    // Counted from the entry, the indicator is gone by 1.1 s, the scene is up by 2.1 s, step 6 is
    // stored by 17.1 s and the popup shows by 18.2 s.
    w.Seconds(1.1);
    EXPECT_FALSE(w.Active("/Indicators/BoatBase"));
    w.Seconds(1.0);
    EXPECT_TRUE(w.Active("/BoatEngineScene"));
    EXPECT_EQ(w.Fader(), "FaderWhite");
    w.Seconds(15);
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 6);
    EXPECT_TRUE(w.Active("/AIGroup/Mechanic Colony/Mechanic"));
    EXPECT_EQ(w.d().ObjectiveHeading->text, "Find Machanic");
    w.Seconds(1.1);
    EXPECT_EQ(w.Popup2Text(),
              "OH, THE MOTOR ENGINE OF THE BOAT IS BROKEN, YOU HAVE TO FIND THE MECHANICE TO FIX IT");
    EXPECT_FALSE(w.Active("/BoatEngineScene"));
}

TEST(StagedZones, theRepairWithTheMechanicStartsTheOilCansAndTheDepartureCompletesTheGame) {
    {
        // The inner block destroys this world before the one for step 9 is built, and frees the
        // names w and zone for it.
        IslandTwo w({{"CurrentLevelIsland_2", 7}});
        auto& zone = w.ZoneAt<castaway::TriggerHandler>("/Levels/Step7/DockRepair");
        zone.OnTriggerEnter(w.Body("/Player"));
        // Counted from the entry, the scene plays with the player's camera off at 1.6 s, step 8 is
        // stored by 17.6 s, the camera is back by 18.2 s and the popup is up by 18.7 s.
        w.Seconds(1.6);
        EXPECT_EQ(w.Fader(), "FaderWhite");
        EXPECT_FALSE(w.d().PLayerCamera->enabled());
        EXPECT_TRUE(w.Active("/BoatEngineScene"));
        w.Seconds(16);
        EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 8);
        EXPECT_EQ(w.d().ObjectiveHeading->text, "Find oil can");
        // Reads the object's own switch, so it shows that the follower himself was turned off and
        // not merely hidden by a parent.
        EXPECT_FALSE(w.At("/AIGroup/Mechanic Follower")->isOn());
        w.Seconds(0.6);
        EXPECT_TRUE(w.d().PLayerCamera->enabled());
        w.Seconds(0.5);
        EXPECT_EQ(w.Popup2Text(), "MECHANIC DID THE GREAT JOB, FIND 5 OIL CANS FROM DIFFERENT COLONIES");
        EXPECT_FALSE(zone.object().isOn());
        EXPECT_FALSE(w.Active("/BoatEngineScene"));
    }
    IslandTwo w({{"CurrentLevelIsland_2", 9}});
    auto& zone = w.ZoneAt<castaway::TriggerHandler>("/Levels/Step9/Departure");
    zone.OnTriggerEnter(w.Body("/Player"));
    // 17.4 s and then 17.6 s bracket the end of the departure: the game must not be stored as
    // completed while the scene still plays.
    w.Seconds(17.4);
    EXPECT_EQ(w.Pref("isGameCompleted"), 0);
    EXPECT_TRUE(w.Active("/DepartureScene"));
    w.Seconds(0.2);
    EXPECT_EQ(w.Pref("isGameCompleted"), 1);
    EXPECT_TRUE(castaway::ControllEnableDisable::Instance(w.e)->completePanel->isOnInTree());
}

TEST(StagedZones, theCampWarningAndTheMeetingStageTheirObjectsAndAnUnknownKindDoesNothing) {
    IslandTwo w({{"CurrentLevelIsland_2", 4}});
    auto& warning = w.ZoneAt<castaway::TriggerHandler>("/Levels/Step4/CampWarning");
    warning.OnTriggerEnter(w.Body("/Player"));
    w.Seconds(1.05);
    EXPECT_TRUE(w.Active("/Levels/Step4/CampStair"));
    EXPECT_TRUE(w.Active("/Levels/Step4/CampWarning/Sign"));
    EXPECT_EQ(w.Popup2Text(),
              "Do not use any weapon. avoid killing tribe people, use stair to reach the top and meet tribe "
              "master");
    // The sign is brief: up at 1.05 s and gone by 1.25 s.
    w.Seconds(0.2);
    EXPECT_FALSE(w.Active("/Levels/Step4/CampWarning/Sign"));

    auto& meet = w.ZoneAt<castaway::TriggerHandler>("/Levels/Step4/MasterMeet");
    meet.OnTriggerEnter(w.Body("/Player"));
    // The canvas is hidden and the black fade begun within the trigger call; the camera changes
    // over only between 2.9 and 3.1 s later.
    EXPECT_EQ(w.Alpha(w.d().mainCanvas.get()), 0);
    EXPECT_EQ(w.Fader(), "FaderBlack");
    w.Seconds(2.9);
    EXPECT_TRUE(w.d().PLayerCamera->enabled());
    w.Seconds(0.2);
    EXPECT_FALSE(w.d().PLayerCamera->enabled());
    EXPECT_TRUE(w.Active("/MasterScene"));
    EXPECT_EQ(w.Fader(), "FaderWhite");

    // The same zone is used again with a triggerID it does not act on. The scene is still up from
    // the meeting, so it is switched off by hand first, and the 4 s wait is longer than the 3.1 s
    // in which it came up before.
    meet.triggerID = 6;
    w.At("/MasterScene")->SwitchOn(false);
    meet.OnTriggerEnter(w.Body("/Player"));
    w.Seconds(4);
    EXPECT_FALSE(w.Active("/MasterScene"));
}

TEST(MechanicChase, caughtHeTalksLetterByLetterThenRunsAndEscapingFailsTheRun) {
    IslandTwo w({{"CurrentLevelIsland_2", 6}});
    auto& catchZone = w.ZoneAt<castaway::CatchMachanic>("/Levels/Step6/CatchMechanic");
    auto* mechanic = w.At("/AIGroup/Mechanic Colony/Mechanic")->Get<castaway::AI>();
    const char* talkZone = "/AIGroup/Mechanic Colony/Mechanic/Talk";
    EXPECT_FALSE(w.Active(talkZone)) << "no talk before the chase";
    catchZone.OnTriggerEnter(w.Body("/Player"));
    EXPECT_EQ(w.Fader(), "FaderBlack");
    w.Seconds(2.05);
    EXPECT_TRUE(mechanic->standWatch);
    EXPECT_FALSE(mechanic->walkOnPatrol);
    EXPECT_FALSE(catchZone.object().isOn());
    // Asserted, because the talk read from this scene's panel carries the rest of the test.
    ASSERT_TRUE(w.Active("/MechanicChaseScene"));
    auto* talk = w.At("/MechanicChaseScene/Panel")->Get<castaway::TalkWithMachanic>();
    const std::string first = talk->story[0];
    // One letter every textTimer seconds after a leading space (waits end on whole frames).
    const std::string typed = talk->txt->text;
    w.Seconds(talk->textTimer * 10);
    const std::string later = talk->txt->text;
    // Typing only adds letters: the earlier text must begin the later one, and the later one must
    // begin a space plus the first line. Ten letter times should add ten letters, and 3 either way
    // allows for the frame rounding.
    EXPECT_EQ(later.substr(0, typed.size()), typed);
    EXPECT_EQ(later, (" " + first).substr(0, later.size()));
    EXPECT_NEAR(static_cast<double>(later.size() - typed.size()), 10, 3);
    // One and a half times what the whole line needs, so it is complete despite the rounding and
    // the check falls in the pause before the next line.
    w.Seconds(talk->textTimer * 1.5 * static_cast<double>(first.size()));
    EXPECT_EQ(talk->txt->text, " " + first);
    w.Seconds(2);
    // Compares only the leading space and the second line's first letter, because how far the
    // typing has got by now is not fixed.
    EXPECT_EQ(talk->txt->text.substr(0, 2), " " + talk->story[1].substr(0, 1))
        << "the next line starts afresh";

    // After the last line and a black fade he runs off along his route.
    for (int i = 0; i < 600 && !mechanic->walkOnPatrol; ++i) w.Seconds(0.05);
    // The loop above looks every 0.05 s, at most 600 times or 30 s, since the length of the talk
    // depends on the lines in the scene. This check fails if the limit ran out first.
    EXPECT_TRUE(mechanic->walkOnPatrol);
    EXPECT_FALSE(mechanic->standWatch);
    EXPECT_TRUE(w.d().PLayerCamera->enabled());
    EXPECT_FALSE(w.Active(talkZone));
    // The camera is back as soon as he runs, but the scene object and the talk zone change over a
    // little later.
    w.Seconds(1.6);
    EXPECT_FALSE(w.At("/MechanicChaseScene")->isOn());
    EXPECT_TRUE(w.Active(talkZone)) << "his second child, the talk zone, is live once he runs";

    // The stop zone ends his run without failing the player; it is the escape zone touched next
    // that does.
    w.ZoneAt<castaway::MachnicnAITrigger>("/Levels/Step6/MechanicStop")
        .OnTriggerEnter(w.Body("/AIGroup/Mechanic Colony/Mechanic"));
    EXPECT_FALSE(mechanic->walkOnPatrol);
    EXPECT_EQ(w.Failure(), "(no failure)");
    w.ZoneAt<castaway::MachnicnAITrigger>("/Levels/Step6/MechanicEscape")
        .OnTriggerEnter(w.Body("/AIGroup/Mechanic Colony/Mechanic"));
    EXPECT_EQ(w.Failure(), "Mechanic Run Away, be faster to catch him");
    EXPECT_FALSE(mechanic->object().isOn());
    // A failed chase stores no progress, so the step is still 6.
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 6);
}

TEST(MechanicChase, theTalkAfterTheCatchMakesHimFollowToTheDock) {
    IslandTwo w({{"CurrentLevelIsland_2", 6}});
    engine::Object* mechanic = w.At("/AIGroup/Mechanic Colony/Mechanic");
    // Let go after his dialogue and caught again: the plain typed talk, and he follows.
    w.At("/AIGroup/Mechanic Colony/Mechanic/Talk")->SwitchOn(true);  // live once he has run off
    auto& zone = w.ZoneAt<castaway::TriggerHandler>("/AIGroup/Mechanic Colony/Mechanic/Talk/Talk Again");
    // The zone and its parent are both switched on, since an object is live in the tree only if
    // its parents are.
    zone.object().SwitchOn(true);
    zone.OnTriggerEnter(w.Body("/Player"));
    w.Seconds(1.05);
    ASSERT_TRUE(w.Active("/MechanicTalkScene"));
    EXPECT_EQ(w.Alpha(w.d().mainCanvas.get()), 0);
    // Long enough for the whole typed talk, whose length depends on the scene; only the state at
    // the end is checked.
    w.Seconds(30);
    EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 7);
    EXPECT_FALSE(mechanic->isOn());
    // Two objects stand for the mechanic: the one in the colony goes off and the follower comes on
    // in his place.
    engine::Object* follower = w.At("/AIGroup/Mechanic Follower");
    EXPECT_TRUE(follower->isOnInTree());
    EXPECT_EQ(w.Popup2Text(), "NOW MECHANIC WILL FOLLOW YOU, GET BACK TO DOCK");
    EXPECT_EQ(w.d().ObjectiveHeading->text, "goto boat base");
    EXPECT_TRUE(w.Active("/Indicators/Dock"));
    EXPECT_FALSE(w.At("/MechanicTalkScene")->isOn());
}

TEST(MessageZone, showsItsMessageOnceWithoutAnAd) {
    IslandTwo w({{"CurrentLevelIsland_2", 1}});
    // A zone made by hand, so that its key, its text and its delay are known here and do not
    // depend on the scene.
    engine::Object* o = w.e.CreateObject("Note", w.At("/Levels/Step1"));
    auto* zone = o->Add<castaway::MessagePopUp>();
    // The key under which the zone stores that its message was shown; it is read back as 1 below
    // and keeps the second entry silent.
    zone->ItemName = "isVillageNoteSeen";
    zone->Message = "The tribe's village";
    zone->timeDelay = 1;
    zone->OnTriggerEnter(w.Body("/Player"));
    w.Seconds(1.1);
    EXPECT_EQ(w.Popup2Text(), "The tribe's village");
    EXPECT_FALSE(w.popup2().AdOnContinue());
    EXPECT_EQ(w.Pref("isVillageNoteSeen"), 1);
    // Put away by hand, so that a popup seen afterwards could come only from the second entry.
    w.d().PopUpMessage->SwitchOn(false);
    zone->OnTriggerEnter(w.Body("/Player"));
    w.Seconds(1.1);
    EXPECT_FALSE(w.Popup2Shown());
}

}  // namespace
