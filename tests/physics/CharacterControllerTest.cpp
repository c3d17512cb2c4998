/*
 * Drives a character controller through small moves and checks where it ends up, what contact it
 * reports and whether it counts as grounded. The fixture tests share one walker already settled on
 * flat ground, while tests that run several cases give each case its own Sandbox so nothing is
 * left over. After adding colliders, a test steps the engine before the walker moves. Distances
 * follow from the move per frame times the number of frames, for example 0.05 over 120 frames
 * makes 6 m.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using physics::CharacterController;

class ControllerTest : public PhysicsTest {
protected:
    // Lets the walker settle for ten frames, so a test begins with it grounded at x = -3. If it is
    // not grounded, the fatal assert here keeps the test body from running.
    void SetUp() override {
        FlatGround();
        walker = Walker("Walker", {-3, 0, 0});
        engine.Step();
        Walk(walker, {}, 10);
        ASSERT_TRUE(walker->isGrounded());
    }

    // A box with its top at height `top`, from x = x0 to x0 + length, 4 m wide.
    Object* Block(const std::string& name, float x0, float length, float top) {
        return Box(name, {x0 + length / 2, top / 2, 0}, {length, top, 4});
    }

    // A plank 10 m long rising towards +x at `degrees`, meeting the ground near x = 5.
    Object* Ramp(float degrees) {
        // The plank turns about its centre at ground level, so its lower half is buried and only
        // the upper half sticks out. At 60 degrees that half reaches x = 7.5 and a height of about
        // 4.3.
        Object* o = Box("Ramp", {5, 0, 0}, {10, 0.2f, 4});
        o->localRotation = engine::Quat::Euler(0, 0, degrees);
        return o;
    }

    CharacterController* walker = nullptr;
};

TEST_F(ControllerTest, standsOnTheGroundASkinAboveIt) {
    EXPECT_NEAR(Feet(walker), walker->skinWidth, 0.01f);
    // A purely sideways move still has to report the ground underneath.
    EXPECT_TRUE(walker->Move({0.05f, 0, 0}).below);
}

TEST_F(ControllerTest, climbsAStepBelowItsStepOffsetButNotALedgeAbove) {
    struct Case {
        float height;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Sandbox s;
        s.FlatGround();
        auto* w = s.Walker("Walker", {-3, 0, 0});
        // The step's front face is at x = 0. Eighty moves of 0.05 carry the walker 4 m, from -3 to
        // about 1, so one that climbs is well past 0.5 and a blocked one stops a radius short of
        // 0.
        s.Box("Step", {3, c.height / 2, 0}, {6, c.height, 4});
        s.engine.Step();
        s.Walk(w, {}, 10);
        bool blockedOnTheWay = false;
        for (int i = 0; i < 80; ++i) {
            Vec3 m{0.05f, 0, 0};
            if (!w->isGrounded()) m.y -= 0.2f;
            // Move stands to the left of the || on purpose: the other way round, the first
            // sideways contact would short-circuit the rest and the walker would no longer be
            // moved.
            blockedOnTheWay = w->Move(m).sides || blockedOnTheWay;
            s.engine.Step(1.0f / 60.0f);
        }
        if (c.climbs) {
            EXPECT_GT(w->WorldCenter().x, 0.5f);
            EXPECT_NEAR(s.Feet(w), c.height + w->skinWidth, 0.05f);
            EXPECT_TRUE(w->isGrounded());
        } else {
            EXPECT_LT(w->WorldCenter().x, -w->radius + 0.01f);
            EXPECT_NEAR(s.Feet(w), w->skinWidth, 0.05f);
            EXPECT_TRUE(blockedOnTheWay);
        }
    }
}

TEST_F(ControllerTest, walksUpASlopeWithinItsLimitAndNotUpOneBeyond) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {40, true}, {55, false}, {70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Sandbox s;
        s.FlatGround();
        auto* w = s.Walker("Walker", {-2, 0, 0});
        Object* ramp = s.Box("Ramp", {5, 0, 0}, {10, 0.2f, 4});
        ramp->localRotation = engine::Quat::Euler(0, 0, c.degrees);
        s.engine.Step();
        s.Walk(w, {}, 10);
        // The highest point of the whole walk is kept because a walker might get up a steep slope
        // and slide back, which its last position would not show.
        float highest = 0;
        for (int i = 0; i < 200; ++i) {
            Vec3 m{0.05f, 0, 0};
            if (!w->isGrounded()) m.y -= 0.2f;
            w->Move(m);
            s.engine.Step(1.0f / 60.0f);
            highest = std::max(highest, s.Feet(w));
        }
        if (c.climbs) {
            // The full 10 m would end at x = 8, where the 20 degree plank's middle line is 3 times
            // tan 20, about 1.1, above the ground. That leaves little to spare over the 1.0 asked
            // for.
            EXPECT_GT(s.Feet(w), 1.0f);
            EXPECT_GT(w->WorldCenter().x, 6.0f);
        } else {
            // The walker may still step onto the foot of the plank, so the bound is its step
            // offset and not the ground.
            EXPECT_LT(highest, w->stepOffset + 0.1f);
            EXPECT_LT(w->WorldCenter().x, 5.0f);
        }
    }
}

TEST_F(ControllerTest, slidesDownASlopeTooSteepToStandOn) {
    Ramp(60);
    engine.Step();
    // Dropped onto the plank, with only its own gravity as the owner adds it.
    walker->owner()->localPosition = {6.5f, 4.5f, 0};
    engine.Step();
    // The walk has no sideways part, so movement back below x = 5 can only come from the slope
    // pushing the falling walker down it.
    Walk(walker, {}, 180, 0.1f);
    EXPECT_LT(Feet(walker), 0.3f);
    EXPECT_LT(walker->WorldCenter().x, 5.0f);
    EXPECT_TRUE(walker->isGrounded());
}

TEST_F(ControllerTest, aCeilingStopsAnUpwardMoveAndIsReported) {
    Box("Ceiling", {-3, 2.6f, 0}, {2, 0.2f, 2});
    engine.Step();
    auto flags = walker->Move({0, 1, 0});
    EXPECT_TRUE(flags.above);
    EXPECT_FALSE(flags.below);
    // The ceiling is 0.2 thick round y = 2.6, so its underside is at 2.5 and the head must stay
    // under that although the move asked for a full metre.
    EXPECT_LT(walker->WorldCenter().y + walker->WorldHeight() / 2, 2.5f);
}

TEST_F(ControllerTest, slidesAlongAWallItWalksIntoAtAnAngle) {
    Box("Wall", {0, 1.5f, 0}, {0.4f, 3, 20});
    engine.Step();
    Walk(walker, {0.05f, 0, 0.05f}, 120);
    // The wall's near face is at x = -0.2. The blocked part of the move is lost but the part along
    // z goes on, up to 6 m, and the wall reaches z = 10, so the walker can't slip round its end.
    EXPECT_LT(walker->WorldCenter().x, -0.2f - walker->radius + 0.01f);
    EXPECT_GT(walker->WorldCenter().z, 4.0f);
}

TEST_F(ControllerTest, walksThroughAColliderItIgnores) {
    Object* wall = Box("Wall", {0, 1.5f, 0}, {0.4f, 3, 20});
    engine.Step();
    physics::IgnoreCollision(*walker, *wall->Get<physics::BoxCollider>());
    Walk(walker, {0.05f, 0, 0}, 120);
    // The 6 m walk would end near x = 3, well beyond the wall.
    EXPECT_GT(walker->WorldCenter().x, 2.0f);
}

TEST_F(ControllerTest, reportsItsVelocityOverTheFrameTime) {
    Walk(walker, {0.05f, 0, 0}, 5);
    // 0.05 a frame at 60 frames a second is 3 m/s.
    EXPECT_NEAR(walker->velocity().x, 0.05f * 60, 0.01f);
    EXPECT_NEAR(walker->velocity().y, 0, 0.01f);
}

TEST_F(ControllerTest, staysWhereItIsWhenSwitchedOffAndSaysSoOnce) {
    walker->owner()->SwitchOn(false);
    Vec3 before = walker->owner()->Position();
    EXPECT_TRUE(walker->Move({1, 0, 0}).none());
    // A second refused move, there only to show that the warning is not logged again.
    walker->Move({1, 0, 0});
    EXPECT_EQ(walker->owner()->Position(), before);
    EXPECT_EQ(std::count_if(engine.log.Captured().begin(), engine.log.Captured().end(),
                            [](const engine::LogLine& l) {
                                return l.text.find("inactive controller") != std::string::npos;
                            }),
              1);
}

TEST_F(ControllerTest, aTeleportedControllerMovesFromItsNewPlace) {
    walker->owner()->SetPosition({20, 5, 0});
    Walk(walker, {}, 60);
    // A controller that went on from a position of its own would land back near x = -3.
    EXPECT_NEAR(walker->WorldCenter().x, 20, 1e-3f);
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(Feet(walker), walker->skinWidth, 0.01f);
}

TEST(ControllerAtRest, aControllerStandingStillFollowsWhatChangesUnderAndAroundIt) {
    struct Case {
        const char* what;
        std::function<void(Sandbox&, Object* floor)> change;
        float feet;  // where its feet come to rest, above the skin
    };
    // The floor's top is at 1 with flat ground at 0 below it. Lowering or raising the floor moves
    // the resting height by the same amount, and with the floor off or ignored the walker drops to
    // 0.
    const Case cases[] = {
        {"nothing", [](Sandbox&, Object*) {}, 1},
        {"a box moved far off",
         [](Sandbox& s, Object*) {
             s.engine.Find("Crate")->SetPosition({30, 0.5f, 0});
         },
         1},
        {"the floor lowered",
         [](Sandbox&, Object* floor) {
             floor->SetPosition(floor->Position() - Vec3{0, 0.5f, 0});
         },
         0.5f},
        {"the floor raised into it",
         [](Sandbox&, Object* floor) {
             floor->SetPosition(floor->Position() + Vec3{0, 0.2f, 0});
         },
         1.2f},
        {"the floor switched off", [](Sandbox&, Object* floor) { floor->SwitchOn(false); }, 0},
        {"the floor ignored",
         [](Sandbox&, Object* floor) {
             // Here the box comes first and the controller second, the reverse of the wall test
             // above, so both orders of the pair are covered.
             physics::IgnoreCollision(*floor->Get<physics::BoxCollider>(),
                                      *floor->engine().Find("Walker")->Get<CharacterController>());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox s;
        s.FlatGround();
        Object* floor = s.Box("Floor", {-3, 0.5f, 0}, {4, 1, 4});
        s.Box("Crate", {10, 0.5f, 0}, {1, 1, 1});
        CharacterController* walker = s.Walker("Walker", {-3, 1.1f, 0});
        s.engine.Step();
        // Pressed onto the ground each frame, as the player's controller does.
        const Vec3 press{0, -1.0f / 60, 0};
        s.Walk(walker, press, 30);
        ASSERT_TRUE(walker->isGrounded());
        ASSERT_NEAR(s.Feet(walker), 1 + walker->skinWidth, 0.01f);
        // The change comes only after 30 frames of standing still, so a controller that held on to
        // its earlier resting contact would be caught.
        c.change(s, floor);
        s.Walk(walker, press, 60);
        EXPECT_TRUE(walker->isGrounded());
        EXPECT_NEAR(s.Feet(walker), c.feet + walker->skinWidth, 0.02f);
        // Sideways drift is held very tight, so a floor raised into the walker has to lift it
        // straight up and not push it aside.
        EXPECT_NEAR(walker->WorldCenter().x, -3, 1e-4f);
    }
}

TEST(ControllerOnTerrain, isGroundedOnTheIslandAndStaysOnItsSurfaceWalking) {
    Sandbox s;
    Object* ground = s.engine.CreateObject("Terrain");
    // Half the 128 m size, which centres the terrain on the origin.
    ground->localPosition = {-64, 0, -64};
    auto* terrain = ground->Add<physics::Terrain>();
    terrain->size = {128, 20, 128};
    ASSERT_TRUE(terrain->LoadHeightmap("test-island"));
    // On the side of the hill.
    auto* w = s.Walker("Walker", {18, 14, 18});
    s.engine.Step();
    s.Walk(w, {}, 120);
    ASSERT_TRUE(w->isGrounded());
    Vec3 c = w->WorldCenter();
    // On a slope the walker touches the ground beside its centre, so its feet can stand somewhat
    // higher than the ground height right below the centre. That is why the tolerance is wider
    // than on flat ground.
    EXPECT_NEAR(s.Feet(w), terrain->HeightAt(c.x, c.z) + w->skinWidth, 0.15f);

    int grounded = 0;
    for (int i = 0; i < 300; ++i) {
        // The heading turns 0.02 radians a frame, so 300 frames make 6 radians, nearly a full
        // circle. With 0.06 m a frame its radius is about 3 m, which takes the walker up, across
        // and down the hill.
        float a = static_cast<float>(i) * 0.02f;
        s.Walk(w, {0.06f * std::cos(a), 0, 0.06f * std::sin(a)}, 1);
        grounded += w->isGrounded();
        Vec3 p = w->WorldCenter();
        ASSERT_GT(s.Feet(w), terrain->HeightAt(p.x, p.z) - 0.02f) << "frame " << i;
    }
    // Up to ten frames may be off the ground, but the height check in the loop allows no frame
    // that sinks more than 0.02 below the surface.
    EXPECT_GE(grounded, 290);
}

}  // namespace
}  // namespace physicstest
