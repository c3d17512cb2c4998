/*
 * Runs boats along short routes and checks the whole voyage: the wait before the cast-off,
 * gathering speed, turning, carrying riders and camera, and stopping at the last point. Voyage
 * builds a bare scene with round numbers so that positions can be worked out by hand, and its
 * tests alter the settings or remove objects before letting the engine run on. The last test plays
 * the real departure on the second island through its trigger and follows it by the clock up to
 * the main menu.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "campaign/BoatSailing.h"
#include "campaign/TriggerHandler.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/survival/LookRotation.h"
#include "tests/campaign/IslandTwoWorld.h"

namespace {

using engine::Vec3;

// In degrees, with 0 along +z and 90 along +x.
float Heading(const engine::Object& o) { return survival::YawOf(o.Forward()); }
// The remainder wraps the difference into -180 to 180, so headings on both sides of north compare
// rightly: 350 and 10 differ by 340, which becomes -20 and gives a gap of 20.
float Gap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }
bool Near(Vec3 a, Vec3 b, float tolerance) { return Vec3::Distance(a, b) <= tolerance; }
// The camera's view runs through the point.
bool Faces(const engine::Object& camera, Vec3 point) {
    // The dot product of two unit vectors is the cosine of the angle between them; 0.999 allows
    // about 2.6 degrees.
    return Vec3::Dot(camera.Forward(), (point - camera.Position()).Normalized()) > 0.999f;
}

// A boat at the origin, bow along +z, with one rider at the stern, a camera behind it and a
// route of `points`; the voyage's root is switched on last, as a staged scene is.
struct Voyage {
    engine::Engine e;
    engine::Object* root = nullptr;
    engine::Object* boat = nullptr;
    engine::Object* rider = nullptr;
    engine::Object* camera = nullptr;
    engine::Object* ashore = nullptr;  // goes aboard at the cast-off
    castaway::BoatSailing* sail = nullptr;

    explicit Voyage(const std::vector<Vec3>& points, bool withBoat = true) {
        castaway::RegisterGameTypes(e.registry);
        // Capture starts before the root is switched on, so a warning given at that moment can be
        // found in the log as well.
        e.log.StartCapture();
        boat = e.CreateObject("Boat");
        ashore = e.CreateObject("Ashore");
        root = e.CreateObject("Departure");
        // With the root off, the component can be added and its fields filled in before it starts
        // working. The boat and the one ashore stay outside the root, so switching it off later
        // leaves them on.
        root->SwitchOn(false);
        rider = e.CreateObject("Rider", root);
        rider->SetPosition({1, 1, -2});
        camera = e.CreateObject("Camera", root);
        camera->SetPosition({-6, 4, -8});
        sail = root->Add<castaway::BoatSailing>();
        // The boat object exists either way; without this link a test can still check that it has
        // not moved.
        if (withBoat) sail->boat = boat;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::Object* p = e.CreateObject("P" + std::to_string(i), root);
            p->SetPosition(points[i]);
            sail->route.emplace_back(p);
        }
        sail->riders.emplace_back(rider);
        sail->goAboard.emplace_back(ashore);
        sail->followCamera = camera;
        // From rest the boat needs 5 seconds and 12.5 units to reach full speed. It casts off 1
        // second after the start, and with no lag the camera keeps its exact distance.
        sail->speed = 5;
        sail->acceleration = 1;
        sail->turnSpeed = 90;
        sail->castOffDelay = 1;
        sail->cameraLag = 0;
        root->SwitchOn(true);
    }
};

TEST(BoatSailing, castsOffGathersSpeedTurnsAtEachPointAndCarriesItsRidersAndCamera) {
    Voyage v({{0, 0, 20}, {20, 0, 20}});
    v.e.RunSeconds(0.9);
    EXPECT_FALSE(v.sail->underWay());
    EXPECT_EQ(v.boat->Position(), Vec3(0, 0, 0));
    EXPECT_TRUE(v.ashore->isOn());

    // Two seconds have passed in all, one of them after the delay: the speed is 1 x 1 = 1 and the
    // way covered 0.5 x 1 x 1 = 0.5.
    v.e.RunSeconds(1.1);  // one second under way
    EXPECT_TRUE(v.sail->underWay());
    EXPECT_FALSE(v.ashore->isOn());
    EXPECT_NEAR(v.sail->currentSpeed(), 1.0f, 0.05f);
    EXPECT_NEAR(v.boat->Position().z, 0.5f, 0.1f);

    // The camera's offset is compared in world axes, so it must not swing round as the boat turns.
    // The rider is compared in the boat's own axes and so has to turn with it.
    const Vec3 offset = v.camera->Position() - v.boat->Position();
    float heading = Heading(*v.boat);
    bool riderKeptItsPlace = true, cameraFollowed = true, turnedWithinTheHelm = true;
    // At most 1800 frames, 30 seconds. The results are gathered in flags so that a fault is
    // reported once and not for each frame.
    for (int frame = 0; frame < 60 * 30 && !v.sail->arrived(); ++frame) {
        v.e.RunFrames(1);
        const float now = Heading(*v.boat);
        // At 90 degrees a second one frame of 1/60 s may turn the bow by 1.5 degrees; the rest is
        // room for rounding.
        turnedWithinTheHelm &= Gap(now, heading) <= 90.0f / 60 + 0.01f;
        heading = now;
        riderKeptItsPlace &= Near(v.boat->InverseTransformPoint(v.rider->Position()), {1, 1, -2}, 0.01f);
        cameraFollowed &= Near(v.camera->Position() - v.boat->Position(), offset, 0.01f) &&
                          Faces(*v.camera, v.boat->Position());
    }
    EXPECT_TRUE(riderKeptItsPlace);
    EXPECT_TRUE(cameraFollowed);
    EXPECT_TRUE(turnedWithinTheHelm);
    ASSERT_TRUE(v.sail->arrived());
    // One past the last index of the two-point route, which means no point is left.
    EXPECT_EQ(v.sail->nextPoint(), 2);
    EXPECT_TRUE(Near(v.boat->Position(), {20, 0, 20}, 0.001f));
    EXPECT_LT(Gap(Heading(*v.boat), 90), 1.0f) << "the bow points along the last leg";

    v.e.RunSeconds(3);  // it stays where it stopped
    EXPECT_TRUE(Near(v.boat->Position(), {20, 0, 20}, 0.001f));
    EXPECT_EQ(v.sail->currentSpeed(), 0.0f);
}

TEST(BoatSailing, aLaggingCameraClosesUpAndAVoyageWithoutABoatOnlyWarns) {
    {
        Voyage v({{0, 0, 200}});
        // Set after the root is switched on but before the first frame runs.
        v.sail->cameraLag = 1.5f;
        v.e.RunSeconds(1.1);
        // Taken 0.1 s after the cast-off, when the boat has hardly moved, so it stands for the
        // camera's starting place. After ten more seconds the boat has covered about 38 of the 200
        // units and is still at full speed.
        const Vec3 offset = v.camera->Position() - v.boat->Position();
        v.e.RunSeconds(10);  // full speed for a while: the camera trails, then holds a steady gap
        const float trailing = Vec3::Distance(v.camera->Position() - v.boat->Position(), offset);
        EXPECT_GT(trailing, 1.0f);
        EXPECT_LT(trailing, 5.0f);
        EXPECT_TRUE(Faces(*v.camera, v.boat->Position()));
    }
    Voyage v({{0, 0, 20}}, false);
    v.e.RunSeconds(5);
    EXPECT_FALSE(v.sail->underWay());
    EXPECT_EQ(v.boat->Position(), Vec3(0, 0, 0));
    EXPECT_TRUE(v.e.log.Contains("there is no boat to sail"));
}

TEST(BoatSailing, switchedOffMidVoyageItHoldsThenSailsOnWithItsRidersAboard) {
    Voyage v({{0, 0, 50}});
    v.e.RunSeconds(3);
    v.root->SwitchOn(false);
    const float stopped = v.boat->Position().z;
    v.e.RunSeconds(2);
    EXPECT_EQ(v.boat->Position().z, stopped);
    v.root->SwitchOn(true);
    v.e.RunSeconds(2);
    // Starting all over, with a new delay and from rest, would cover only 0.5 in these two
    // seconds, so more than 1 shows that the voyage goes on.
    EXPECT_GT(v.boat->Position().z, stopped + 1);
    EXPECT_TRUE(Near(v.boat->InverseTransformPoint(v.rider->Position()), {1, 1, -2}, 0.01f));
    EXPECT_FALSE(v.ashore->isOn());
}

TEST(BoatSailing, aRiderOrTheBoatGoneOnTheWayIsLetGo) {
    {
        Voyage v({{0, 0, 50}});
        v.e.RunSeconds(1.5);
        v.e.Destroy(v.rider);
        v.e.RunSeconds(2);
        // The rider went half a second after the cast-off, with the boat at about 0.125, so it can
        // pass 1 only by sailing on.
        EXPECT_GT(v.boat->Position().z, 1.0f) << "the boat sails on without it";
        EXPECT_TRUE(Faces(*v.camera, v.boat->Position()));
    }
    Voyage v({{0, 0, 50}});
    // Half a second is still inside the delay, so the boat is gone before anyone is due to go
    // aboard.
    v.e.RunSeconds(0.5);
    v.e.Destroy(v.boat);
    v.e.RunSeconds(2);
    EXPECT_FALSE(v.sail->underWay());
    EXPECT_TRUE(v.ashore->isOn()) << "nobody goes aboard a boat that is not there";
}

TEST(BoatSailing, helmSettingsBelowZeroNeitherBackTheBoatUpNorSpinIt) {
    struct Case {
        float speed, acceleration, turnSpeed;
        bool moves, turns;
    };
    // Without speed or acceleration the boat neither moves nor turns, even with a good turn speed.
    // Without turn speed it still makes for the point, sliding sideways with its bow where it was.
    const Case cases[] = {
        {-5, 1, 90, false, false},
        {5, -1, 90, false, false},
        {5, 1, -90, true, false},
        {5, 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.acceleration) + " " +
                     std::to_string(c.turnSpeed));
        Voyage v({{20, 0, 0}});  // abeam: the bow has to come round 90 degrees
        v.sail->speed = c.speed;
        v.sail->acceleration = c.acceleration;
        v.sail->turnSpeed = c.turnSpeed;
        v.e.RunSeconds(4);
        EXPECT_EQ(v.boat->Position().x > 0.1f, c.moves);
        EXPECT_GE(v.boat->Position().x, 0.0f);
        // The point lies straight along x, so y and z must stay at 0 even when the bow does not
        // come round.
        EXPECT_NEAR(std::fabs(v.boat->Position().y) + std::fabs(v.boat->Position().z), 0.0f, 0.001f);
        EXPECT_EQ(Gap(Heading(*v.boat), 0) > 1.0f, c.turns);
    }
}

TEST(DepartureScene, theBoatSailsHomeWithBothAboardThenTheCompletePanelLeadsHome) {
    islandtest::IslandTwo w({{"CurrentLevelIsland_2", 9}});
    engine::Object* boat = w.At("/World/Boat");
    const Vec3 dock = boat->Position();
    // Aboard means within 3 units of the boat, measured anew at each call, so the same check
    // serves at the dock and out at sea.
    auto aboard = [&](const char* figure) {
        return Vec3::Distance(w.At(std::string("/DepartureScene/") + figure)->Position(), boat->Position()) <
               3;
    };
    // The trigger is called directly with the player's body, so the test need not walk there, and
    // the times below count from this call.
    w.At("/Levels/Step9/Departure")->Get<castaway::TriggerHandler>()->OnTriggerEnter(w.PlayerBody());
    w.Seconds(1.5);
    ASSERT_TRUE(w.Active("/DepartureScene"));
    EXPECT_EQ(engine::Camera::World(w.e), w.At("/DepartureScene/Camera")->Get<engine::Camera>());
    EXPECT_TRUE(Near(boat->Position(), dock, 0.01f)) << "it waits for the picture to clear";
    EXPECT_TRUE(aboard("Player Figure"));
    EXPECT_TRUE(aboard("Mechanic Figure"));
    EXPECT_TRUE(w.At("/DepartureScene/Boat Engine")->Get<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(w.At("/Player")->isOn());
    // This is 3.1 s after the entry. The player was still on at 1.5 s, so the cast-off falls
    // between the two checks.
    w.Seconds(1.6);
    EXPECT_FALSE(w.At("/Player")->isOn()) << "the player's own body leaves the dock at the cast-off";

    w.Seconds(12.4);  // 15.5 s after the entry, as the picture fades out
    EXPECT_EQ(w.Fader(), "FaderBlack");
    EXPECT_GT(Vec3::Distance(boat->Position(), dock), 40.0f);
    EXPECT_GT(boat->Position().x, dock.x + 30) << "out to sea, east of the dock";
    EXPECT_TRUE(aboard("Player Figure"));
    EXPECT_TRUE(aboard("Mechanic Figure"));
    EXPECT_TRUE(Faces(*w.At("/DepartureScene/Camera"), boat->Position()));
    EXPECT_LT(Vec3::Distance(w.At("/DepartureScene/Camera")->Position(), boat->Position()), 20.0f);
    // The game is not yet marked complete at 15.5 s, while the picture is fading; the mark must be
    // there by 17.6 s.
    EXPECT_EQ(w.Pref("isGameCompleted"), 0);

    w.Seconds(2.1);
    EXPECT_EQ(w.Pref("isGameCompleted"), 1);
    auto* hud = castaway::ControllEnableDisable::Instance(w.e);
    ASSERT_TRUE(hud->completePanel->isOnInTree());
    // Pressing the panel's own button checks that it is wired to lead home, which loading the menu
    // directly would not show.
    hud->completePanel->FindChild("HomeBTN")->Get<engine::Button>()->Click();
    ASSERT_TRUE(w.Until([&] { return w.e.scenes().activeScene().name == "main-menu"; }, 10));
}

}  // namespace
