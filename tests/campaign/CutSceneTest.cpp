/*
 * Runs the monster's cut scene, the screen fader, the end of the opening flight and the monster's
 * night walk in a simulated island, and checks what the player would be left with. A test seeds
 * saved values such as CurrentLevel, starts something through the game manager or a component,
 * lets time pass with Seconds, then reads switches, cameras, canvas alpha and saved values. Waits
 * add up within a test, so a check depends on the waits above it and not just on the last one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "campaign/BigFootCamera.h"
#include "campaign/cameraAnimator.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/physics/Terrain.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/TimeOfDay.h"
#include "tests/campaign/IslandWorld.h"

namespace {

using islandtest::IslandWorld;

TEST(MonsterScene, playsAtTheSpotOfTheFireAndEndsAtMiddayOnStepFour) {
    IslandWorld w({{"CurrentLevel", 3}});
    castaway::GameManager& gm = w.gm();
    auto* inventory = survival::InventoryControllerBase::Find(w.e);
    w.Seconds(1);
    ASSERT_TRUE(inventory->SetState.Try(survival::InventoryState::Normal));
    // Eleven at night with the clock stopped, so the midday read at the end has to be set by the
    // scene and cannot be reached by running time.
    gm.timeOfDay->SetHour(23);
    gm.timeOfDay->SetStopTime(true);
    w.events.clear();

    // Counted from this call, the scene comes on between 2.9 and 3.1 seconds, the roar has sounded
    // by 9.1, the closing black has begun by 12.2 and step four by 17.2. Changing one wait moves
    // the later checks along this line.
    gm.StartBigFootCutScene(1);
    EXPECT_EQ(gm.screenFader->CurrentStateName(), "FaderBlack");
    w.Seconds(2.9);
    EXPECT_FALSE(gm.BigFootScene[1]->isOn());
    w.Seconds(0.2);
    EXPECT_TRUE(inventory->IsClosed());
    EXPECT_FALSE(gm.PLayerCamera->enabled());
    EXPECT_EQ(w.Alpha(gm.mainCanvas.get()), 0);
    EXPECT_EQ(w.Alpha(gm.HUDNavigation.get()), 0);
    EXPECT_FALSE(gm.AIGroup->isOn());
    EXPECT_TRUE(gm.BigFootScene[1]->isOnInTree());
    EXPECT_FALSE(gm.BigFootScene[0]->isOn());
    // The scene's own camera shows it.
    EXPECT_EQ(engine::Camera::World(w.e)->owner(), w.At("/BigFootScene 1/Rig"));
    w.Seconds(1);
    EXPECT_EQ(gm.screenFader->CurrentStateName(), "FaderWhite");
    EXPECT_EQ(w.Pref("HutPlacingPosition"), 1);

    // The scene's animation drives the monster through the rig's events.
    auto* rig = w.At("/BigFootScene 1/Rig");
    engine::Object* bigFoot = w.At("/BigFootScene 1/BigFoot");
    auto* monster = bigFoot->Get<engine::Animator>();
    EXPECT_FALSE(monster->enabled());
    w.Seconds(2);
    EXPECT_TRUE(bigFoot->isOn());
    EXPECT_TRUE(monster->enabled());
    EXPECT_EQ(monster->GetInteger("AnimState"), 1);
    EXPECT_EQ(rig->Get<engine::AudioSource>()->OneShotCount("bigfoot-breath"), 1);
    w.Seconds(3);
    EXPECT_EQ(monster->GetInteger("AnimState"), 2);
    EXPECT_EQ(monster->CurrentStateName(), "Attack");
    EXPECT_EQ(rig->Get<engine::AudioSource>()->OneShotCount("bigfoot-roar"), 1);

    // Its last event ends it: black, then midday with the time still stopped.
    w.Seconds(3.1);
    EXPECT_EQ(gm.screenFader->CurrentStateName(), "FaderBlack");
    // The step is still three as the black begins; it turns to four within the next five seconds,
    // together with the clock, the camera and the canvas.
    EXPECT_EQ(w.Pref("CurrentLevel"), 3);
    w.Seconds(5);
    EXPECT_EQ(w.Pref("CurrentLevel"), 4);
    EXPECT_EQ(gm.timeOfDay->Hour(), 12);
    EXPECT_FLOAT_EQ(gm.timeOfDay->NormalizedTime(), 0.5f);
    EXPECT_TRUE(gm.timeOfDay->IsStopped());
    EXPECT_TRUE(gm.PLayerCamera->enabled());
    EXPECT_EQ(w.Alpha(gm.mainCanvas.get()), 1);
    EXPECT_TRUE(gm.AIGroup->isOn());
    EXPECT_EQ(gm.screenFader->CurrentStateName(), "FaderWhite");
    EXPECT_FALSE(gm.BigFootScene[0]->isOn());
    EXPECT_FALSE(gm.BigFootScene[1]->isOn());
    EXPECT_EQ(w.Count("iland_1_4_Craft_hut"), 1);
    EXPECT_TRUE(gm.Levels[4]->isOnInTree());
    w.Seconds(3.1);
    EXPECT_EQ(w.PopupText(),
              "you were fainted by the attack of big foot monster. gather different items to craft the hut "
              "before night");
    w.Seconds(60);
    EXPECT_EQ(gm.timeOfDay->Hour(), 12);
    // The hut goes beside the fire where the monster came.
    EXPECT_FALSE(w.Active("/Levels/Step4/HutSpot 0"));
    // The 1 passed to StartBigFootCutScene was saved as HutPlacingPosition, and the spot of that
    // number is the one switched on.
    EXPECT_TRUE(w.Active("/Levels/Step4/HutSpot 1"));
}

TEST(MonsterScene, theFaderCoversTheScreenAndUncoversIt) {
    IslandWorld w({{"CurrentLevel", 2}});
    auto* cover = w.At("/Fader/Cover");
    w.gm().screenFader->Play("FaderBlack");
    // Half a second gives an alpha near 0.5, so the fade takes about one second; 0.5 + 0.6 = 1.1
    // seconds is then just past its end, where the value must be exact.
    w.Seconds(0.5);
    EXPECT_NEAR(w.Alpha(cover), 0.5f, 0.05f);
    w.Seconds(0.6);
    EXPECT_FLOAT_EQ(w.Alpha(cover), 1);
    w.gm().screenFader->Play("FaderWhite");
    w.Seconds(1.1);
    EXPECT_FLOAT_EQ(w.Alpha(cover), 0);
}

// The call that must change nothing comes first, because the one that succeeds switches the flight
// off and would hide a wrong effect of the other.
TEST(OpeningFlight, onlyTheFlagsIslandIsToldTheFlightEnded) {
    IslandWorld w;
    auto* flight = w.gm().StartCameraAnimation->Get<castaway::cameraAnimator>();
    // The second island's flag finds no second director here, and the first is not told.
    flight->island_1 = false;
    flight->island_2 = true;
    flight->OnAnimationComplete();
    EXPECT_TRUE(w.gm().StartCameraAnimation->isOn());
    EXPECT_FALSE(w.gm().PLayerCamera->enabled());
    flight->island_1 = true;
    flight->island_2 = false;
    flight->OnAnimationComplete();
    EXPECT_FALSE(w.gm().StartCameraAnimation->isOn());
    EXPECT_TRUE(w.gm().PLayerCamera->enabled());
}

}  // namespace

namespace {

TEST(NightMonster, walksItsRouteOnTheGroundOnceTheEveningSwitchesItOn) {
    islandtest::IslandWorld w({{"CurrentLevel", 6}});
    engine::Object* monster = w.gm().BigFootAI.get();
    EXPECT_FALSE(monster->isOnInTree());
    w.Seconds(2);
    const engine::Vec3 parked = monster->Position();
    w.Seconds(2);
    EXPECT_EQ(monster->Position(), parked);  // off, it waits where it stands
    monster->SwitchOn(true);
    w.Seconds(10);
    const engine::Vec3 now = monster->Position();
    // Measured across x and z only, so settling up or down on the terrain does not count as
    // walking.
    EXPECT_GT(std::hypot(now.x - parked.x, now.z - parked.z), 5.0f);
    auto* ground = physics::Terrain::At(w.e, now.x, now.z);
    ASSERT_NE(ground, nullptr);
    EXPECT_NEAR(now.y, ground->HeightAt(now.x, now.z), 0.5f);
}

}  // namespace
