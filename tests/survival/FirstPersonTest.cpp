/*
 * Drives the player body prefab through whole engine frames and checks walking, running, jumping,
 * falling, climbing, looking and the centre ray. Most tests build a ground, spawn the player
 * slightly above it, let it settle, then set input axes or keys and run a stretch of simulated
 * time before measuring. Expected positions follow from speed times time and from box sizes, with
 * tolerances for acceleration and the controller's skin. Input stays set until a test changes it,
 * so a test that needs the player to stop has to reset the axis or key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Terrain.h"
#include "platform/survival/FirstPersonController.h"
#include "platform/survival/FirstPersonTypes.h"
#include "platform/survival/FirstPersonView.h"
#include "platform/survival/LookController.h"

namespace {

using engine::Object;
using engine::Vec3;
using survival::FirstPersonController;
using survival::LookController;

// The real player body (content/prefabs/player-body.json) on a piece of terrain built by the test.
class FirstPersonTest : public ::testing::Test {
protected:
    // The types are registered before SpawnPlayer asks for the prefab that uses them. Log capture
    // starts here because the prefab test at the end expects an empty log.
    FirstPersonTest() {
        physics::RegisterPhysicsTypes(engine.registry);
        survival::RegisterFirstPersonTypes(engine.registry);
        engine.log.StartCapture();
    }

    // 40 × 40 units centred on the origin; `height(x, z)` gives the ground in world units (0 to 10).
    physics::Terrain* Ground(const std::function<float(float, float)>& height) {
        Object* o = engine.CreateObject("Ground");
        o->localPosition = {-20, 0, -20};
        auto* t = o->Add<physics::Terrain>();
        t->size = {40, 10, 40};
        // 41 samples across 40 units put one on each whole unit, both edges included.
        const int n = 41;
        std::vector<float> samples;
        // Rows run along z and columns along x. Heights are stored as a fraction of the terrain's
        // height of 10, so 3 units become 0.3.
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) samples.push_back(height(-20.0f + col, -20.0f + row) / 10.0f);
        EXPECT_TRUE(t->SetHeights(n, n, samples));
        return t;
    }
    // `at` is the centre of the box, so a box standing on the ground needs y at half its height.
    Object* Box(const char* name, Vec3 at, Vec3 size, const char* tag = "Untagged", bool trigger = false) {
        Object* o = engine.CreateObject(name);
        o->localPosition = at;
        o->tag = tag;
        auto* b = o->Add<physics::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
    // Fills `player`, `body` and `look`, which stay null until then, so call it before using them
    // or controller(). It returns null if the prefab is missing, and the tests assert on that
    // before going on.
    Object* SpawnPlayer(Vec3 feet) {
        Object* tmpl = engine.prefabs().Get("player-body");
        EXPECT_NE(tmpl, nullptr);
        if (!tmpl) return nullptr;
        player = engine.Clone(*tmpl, feet, engine::Quat::Identity());
        body = player->Get<FirstPersonController>();
        look = player->Get<LookController>();
        return player;
    }
    physics::CharacterController& controller() { return *player->Get<physics::CharacterController>(); }
    engine::Input& input() { return engine::Input::Of(engine); }
    // Runs whole frames of 1/60 s, calling `each` after every one.
    void Run(double seconds, const std::function<void()>& each = {}) {
        // The frame count is rounded once up front, so 0.25 s is exactly 15 frames and no time
        // error builds up in the loop.
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) {
            engine.Step(1.0f / 60);
            if (each) each();
        }
    }

    engine::Engine engine{engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR}};
    Object* player = nullptr;
    FirstPersonController* body = nullptr;
    LookController* look = nullptr;
};

TEST_F(FirstPersonTest, walksUpAndDownASlopeOnTheTerrainAtWalkingSpeedStayingOnTheGround) {
    // A 1-in-5 rise along +z up to a ridge at z = 5, then down again.
    physics::Terrain* ground = Ground([](float, float z) { return 3.0f - std::abs(z - 5) * 0.2f; });
    // The ground here is 3 - 10 × 0.2 = 1, so the feet start at 1.05 and drop the last bit during
    // the half second below.
    ASSERT_NE(SpawnPlayer({0, ground->HeightAt(0, -5) + 0.05f, -5}), nullptr);
    Run(0.5);
    ASSERT_TRUE(body->isGrounded());

    input().SetAxis("Vertical", 1);
    int airborneFrames = 0;
    float worstGap = 0;
    // The ridge is 10 units ahead, reached after about 2.9 s, so the four seconds cover the climb,
    // the crest and part of the descent. Leaving the ground at the crest or downhill would show up
    // in the frame count.
    Run(4, [&] {
        if (!body->isGrounded()) ++airborneFrames;
        Vec3 p = player->Position();
        worstGap = std::max(worstGap, std::abs(p.y - ground->HeightAt(p.x, p.z)));
    });
    EXPECT_EQ(airborneFrames, 0);
    EXPECT_LT(worstGap, 0.15f);
    EXPECT_NEAR(body->speed(), 3.5f, 0.2f);
    // Four seconds at 3.5 units a second, less a moment to get going (slopes cost a little).
    EXPECT_GT(player->Position().z, -5 + 12.5f);
    EXPECT_LT(player->Position().z, -5 + 14.1f);
    EXPECT_NEAR(player->Position().x, 0, 0.05f);
    // The camera rides at eye height above the feet.
    Object* camera = player->FindChild("LookRoot/WorldCamera");
    EXPECT_NEAR(camera->Position().y - player->Position().y, 1.7f, 1e-4f);
}

TEST_F(FirstPersonTest, theRunKeyAndTheRunToggleRunAndADiagonalIsNoFaster) {
    struct Case {
        const char* name;
        float horizontal, vertical;
        bool runKey, runToggle;
        float speed;
    };
    const std::vector<Case> cases = {
        {"walk", 0, 1, false, false, 3.5f},
        {"run key", 0, 1, true, false, 6},
        {"run toggle", 0, 1, false, true, 6},
        {"diagonal walk", 1, 1, false, false, 3.5f},
        {"standing with the run key", 0, 0, true, false, 0},
    };
    Ground([](float, float) { return 1; });
    ASSERT_NE(SpawnPlayer({0, 1.05f, -15}), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returning to the start keeps the cases apart and the player on the terrain: a running
        // case covers up to 6 units.
        body->Teleport(0, 1.05f, -15);
        input().SetAxis("Horizontal", c.horizontal);
        input().SetAxis("Vertical", c.vertical);
        input().SetKey("left shift", c.runKey);
        body->SetRunning(c.runToggle);
        Run(1);
        // Without limiting the input's length, the diagonal would reach 3.5 × √2, about 4.95, far
        // outside the tolerance.
        EXPECT_NEAR(body->speed(), c.speed, 0.05f);
        // 4 lies between the walking speed of 3.5 and the running speed of 6. Standing still with
        // the key held doesn't count as running.
        EXPECT_EQ(body->isRunning(), c.speed > 4);
    }
}

TEST_F(FirstPersonTest, jumpsToTheJumpHeightAndLandsBackOnTheGround) {
    Ground([](float, float) { return 2; });
    ASSERT_NE(SpawnPlayer({0, 2.05f, 0}), nullptr);
    Run(0.5);
    ASSERT_TRUE(body->isGrounded());
    const float ground = player->Position().y;

    input().SetKey("space", true);
    float top = ground;
    bool leftTheGround = false;
    // The key is held for six frames and then released. The peak is tracked in both stretches, so
    // it is caught whichever one it falls in.
    Run(0.1, [&] { top = std::max(top, player->Position().y); });
    input().SetKey("space", false);
    Run(1.4, [&] {
        top = std::max(top, player->Position().y);
        leftTheGround |= !body->isGrounded();
    });
    EXPECT_TRUE(leftTheGround);
    EXPECT_NEAR(top - ground, 1.0f, 0.1f);
    EXPECT_TRUE(body->isGrounded());
    EXPECT_NEAR(player->Position().y, ground, 0.05f);

    // Holding the key is one jump, not a bounce: only the press jumps.
    input().SetKey("space", true);
    // A jump of 1 unit under gravity 20 lasts about 0.63 s, so the 0.8 s covers it, and any
    // airborne frame afterwards would be a second jump.
    Run(0.8);
    int airborneFrames = 0;
    Run(1.2, [&] { airborneFrames += body->isGrounded() ? 0 : 1; });
    EXPECT_EQ(airborneFrames, 0);
}

TEST_F(FirstPersonTest, aJumpInTheAirIsIgnoredAndAFallSpeedsUpUnderGravity) {
    Ground([](float, float) { return 0; });
    ASSERT_NE(SpawnPlayer({0, 5, 0}), nullptr);
    // A quarter second of falling covers about 0.63 units, so the player is still high in the air
    // when Jump is called.
    Run(0.25);
    body->Jump();
    const float before = player->Position().y;
    Run(0.25);
    // An accepted jump would have carried the player up, to somewhere above `before`.
    EXPECT_LT(player->Position().y, before);
    // Falling from 5 units takes about sqrt(2 × 5 / 20) = 0.71 s.
    Run(0.3);
    // 0.25 + 0.25 + 0.3 = 0.8 s have passed since the spawn, more than the fall needs.
    EXPECT_TRUE(body->isGrounded());
    EXPECT_NEAR(player->Position().y, controller().skinWidth, 0.01f);  // resting on its skin
}

TEST_F(FirstPersonTest, aWallStopsTheWalk) {
    Ground([](float, float) { return 0; });
    Box("Wall", {0, 1, 3}, {6, 2, 0.5f});
    ASSERT_NE(SpawnPlayer({0, 0.05f, 0}), nullptr);
    input().SetAxis("Vertical", 1);
    // Three seconds of free walking would cover about 10 units, so only the wall can hold the
    // player near z = 2.4.
    Run(3);
    // The capsule's front (radius 0.35) rests at the wall's face (z = 2.75).
    EXPECT_NEAR(player->Position().z, 2.75f - 0.35f, 0.1f);
    // The axis is still pushed forward, so this speed reflects actual movement and not the
    // requested one.
    EXPECT_LT(body->speed(), 0.5f);
}

TEST_F(FirstPersonTest, walkingOntoAFloorPieceStepsUpLowEdgesAndStopsAtHighOnes) {
    struct Case {
        float edge;  // height of the floor piece's top above the ground
        bool onTop;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.35f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.edge);
        // Each case gets its own engine, so no platform or player is left over from the case
        // before. The fixture's engine isn't used here.
        engine::Engine e(engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR});
        physics::RegisterPhysicsTypes(e.registry);
        survival::RegisterFirstPersonTypes(e.registry);
        Object* floor = e.CreateObject("Floor");
        floor->Add<physics::BoxCollider>()->size = {40, 1, 40};
        floor->localPosition = {0, -0.5f, 0};
        Object* piece = e.CreateObject("Platform_Wood");
        piece->Add<physics::BoxCollider>()->size = {4, c.edge, 16};
        // Raising the box by half its height sets it on the ground. With a depth of 16 around z =
        // 10, its near edge is at z = 2.
        piece->localPosition = {0, c.edge / 2, 10};
        Object* p = e.Clone(*e.prefabs().Get("player-body"), {0, 0.05f, 0}, engine::Quat::Identity());
        engine::Input::Of(e).SetAxis("Vertical", 1);
        e.RunSeconds(2);
        EXPECT_EQ(p->Position().y > c.edge, c.onTop) << "feet at " << p->Position().y;
        // A blocked player stops near 2 - 0.35 = 1.65, while one that steps up walks about 7 units
        // in two seconds, so 2.5 separates the two.
        EXPECT_EQ(p->Position().z > 2.5f, c.onTop) << "at z " << p->Position().z;
    }
}

TEST_F(FirstPersonTest, onALadderTheVerticalAxisClimbsAndStepsOffItGravityReturns) {
    Ground([](float, float) { return 0; });
    Box("Tower", {0, 3, 1}, {3, 6, 0.4f});  // the ladder hangs on its face at z = 0.8
    // The ladder is a trigger tagged "Ladder" that spans z from 0 to 0.6. The player spawned at z
    // = 0 overlaps it at once, yet isn't blocked by it.
    Box("Ladder", {0, 3, 0.3f}, {1, 6, 0.6f}, "Ladder", true);
    ASSERT_NE(SpawnPlayer({0, 0.05f, 0}), nullptr);
    Run(0.2);
    ASSERT_TRUE(body->isClimbing());

    input().SetAxis("Vertical", 1);
    Run(1);
    // Climbing goes at about 2.5 units a second, well short of the 6-unit top after one second.
    EXPECT_NEAR(player->Position().y, 2.5f, 0.2f);
    input().SetAxis("Vertical", 0);
    const float held = player->Position().y;
    Run(1);
    EXPECT_NEAR(player->Position().y, held, 1e-3f);  // hangs on, does not slide down

    input().SetAxis("Horizontal", 1);  // sideways off the ladder
    Run(0.5);
    input().SetAxis("Horizontal", 0);
    EXPECT_FALSE(body->isClimbing());
    // From about 2.5 units up the fall takes roughly 0.5 s, so one second is enough to land.
    Run(1);
    EXPECT_TRUE(body->isGrounded());
    EXPECT_NEAR(player->Position().y, controller().skinWidth, 0.01f);
}

TEST_F(FirstPersonTest, theLookReadsTheStoredSensitivityAtEveryUpdate) {
    Ground([](float, float) { return 0; });
    ASSERT_NE(SpawnPlayer({0, 0.05f, 0}), nullptr);
    Run(0.1);
    struct Step {
        const char* stored;  // null: no value stored
        float yawTurn;
    };
    // One unit of mouse movement turns by the sensitivity in degrees.
    const std::vector<Step> steps = {{nullptr, 5}, {"2", 2}, {"10", 10}, {nullptr, 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stored ? s.stored : "none");
        // Deleting the key brings back the default of 5. The last step repeats this after stored
        // values were used, which would fail if the controller held on to an earlier one.
        if (s.stored)
            engine.prefs().SetFloat("CameraSensivity", std::stof(s.stored));
        else
            engine.prefs().DeleteKey("CameraSensivity");
        const float before = look->yaw();
        input().AddAxisDelta("Mouse X", 1);
        engine.Step(1.0f / 60);
        EXPECT_NEAR(look->yaw() - before, s.yawTurn, 1e-4f);
        // The yaw can be negative, so it is compared as its 0-to-360 equivalent: -10 would be 350.
        EXPECT_NEAR(player->EulerAngles().y, look->yaw() < 0 ? look->yaw() + 360 : look->yaw(), 1e-3f);
    }
}

TEST_F(FirstPersonTest, theLookReadsTheSensitivityUnderTheKeyTheGameNames) {
    Ground([](float, float) { return 0; });
    ASSERT_NE(SpawnPlayer({0, 0.05f, 0}), nullptr);
    Run(0.1);
    EXPECT_EQ(look->m_SensitivityKey, "CameraSensivity") << "the player's data names the key";
    // Both keys hold values, and 2, 8 and the default 5 all differ, so the size of the turn tells
    // which source was read.
    engine.prefs().SetFloat("CameraSensivity", 2);
    engine.prefs().SetFloat("LookSpeedChoice", 8);
    struct Case {
        const char* key;
        float yawTurn;
    };
    // No key named: the framework's default, whatever the store holds.
    for (const Case& c : {Case{"LookSpeedChoice", 8}, Case{"CameraSensivity", 2}, Case{"", 5}}) {
        SCOPED_TRACE(c.key);
        look->m_SensitivityKey = c.key;
        const float before = look->yaw();
        input().AddAxisDelta("Mouse X", 1);
        engine.Step(1.0f / 60);
        EXPECT_NEAR(look->yaw() - before, c.yawTurn, 1e-4f);
    }
}

TEST_F(FirstPersonTest, theLookCarriesOnFromAHeadingOrPitchSetFromOutside) {
    Ground([](float, float) { return 0; });
    ASSERT_NE(SpawnPlayer({0, 0.05f, 0}), nullptr);
    Run(0.1);
    look->SetLook(10, 20);
    // A respawn turns the body to a random heading and puts the camera back level.
    player->SetRotation(engine::Quat::Euler(0, 120, 0));
    player->FindChild("LookRoot")->localRotation = engine::Quat::Identity();
    input().AddAxisDelta("Mouse X", 1);
    engine.Step(1.0f / 60);
    // One unit of mouse movement adds 5 to the heading set from outside, giving 125. Carrying on
    // from the controller's own earlier yaw would give 15, and the pitch would still be 20.
    EXPECT_NEAR(look->yaw(), 125, 1e-3f);
    EXPECT_NEAR(look->pitch(), 0, 1e-3f);
    EXPECT_NEAR(player->EulerAngles().y, 125, 1e-3f);
}

TEST_F(FirstPersonTest, thePitchStopsAtItsLimitsAndTipsOnlyTheCamera) {
    Ground([](float, float) { return 0; });
    ASSERT_NE(SpawnPlayer({0, 0.05f, 0}), nullptr);
    Run(0.1);
    input().AddAxisDelta("Mouse Y", 40);  // 200 degrees up at sensitivity 5
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(look->pitch(), 85);
    EXPECT_NEAR(player->Forward().y, 0, 1e-5f);  // the body stays upright
    Vec3 view = player->FindChild("LookRoot/WorldCamera")->Forward();
    EXPECT_NEAR(view.y, std::sin(85 * 3.14159265f / 180), 1e-4f);
    // This asks for 400 degrees down from 85, so the pitch has to stop at the lower limit.
    input().AddAxisDelta("Mouse Y", -80);
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(look->pitch(), -85);
}

TEST_F(FirstPersonTest, theCentreRayFindsWhatIsInFrontWithinReachAndNeverThePlayersOwnBody) {
    Ground([](float, float) { return 0; });
    // The crate's near face is at z = 1.3 - 0.25 = 1.05. The trigger zone lies in front of it,
    // from z = 0.6 to 0.8, and must not hide it.
    Object* crate = Box("Crate", {0, 1.7f, 1.3f}, {0.5f, 0.5f, 0.5f});
    Box("Zone", {0, 1.7f, 0.7f}, {2, 2, 0.2f}, "Untagged", true);
    ASSERT_NE(SpawnPlayer({0, 0.05f, 0}), nullptr);
    Run(0.2);
    auto* view = player->Get<survival::FirstPersonView>();
    EXPECT_EQ(view->LookingAt(), crate);  // through the trigger, within 1.5

    look->SetLook(180, 0);  // facing away, only the player's own capsule behind the camera
    engine.Step(1.0f / 60);
    EXPECT_EQ(view->LookingAt(), nullptr);

    look->SetLook(0, 0);
    // Moving back one unit puts the crate's face beyond the view's reach of 1.5, while the
    // explicit ray of 5 below still finds it.
    player->SetPosition({0, 0.05f, -1});  // now 2.05 away
    engine.Step(1.0f / 60);
    EXPECT_EQ(view->LookingAt(), nullptr);
    physics::RaycastHit hit;
    ASSERT_TRUE(view->Raycast(hit, 5));
    EXPECT_EQ(hit.object.get(), crate);
    EXPECT_NEAR(hit.distance, 2.05f - 0.1f, 0.02f);  // from the near plane
}

TEST_F(FirstPersonTest, thePrefabIsThePlayerOnItsLayerWithTheWorldCameraAtEyeHeight) {
    // No ground and no step here: the body stays exactly at y = 0, so the camera's height is the
    // eye height itself.
    ASSERT_NE(SpawnPlayer({0, 0, 0}), nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, 11);
    engine::Camera* main = engine::Camera::World(engine);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->object().IsChildOf(player));
    EXPECT_NEAR(main->object().Position().y, 1.7f, 1e-5f);
    EXPECT_EQ(look->m_LookRoot.get(), player->FindChild("LookRoot"));
    EXPECT_TRUE(engine.log.Captured().empty());
}

}  // namespace
