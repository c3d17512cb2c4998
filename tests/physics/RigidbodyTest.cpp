/*
 * Puts rigid bodies into small scenes, steps the engine and reads back where the physics left
 * them. The tests follow one path: add a box and a body, change the body's settings, run some
 * time, then compare position, velocity or sleep state with a figure worked out by hand.
 * Tolerances absorb solver error, while exact comparisons mark values that nothing may touch. The
 * last part runs one mixed scene twice in separate sandboxes and compares all the resulting
 * numbers exactly.
 */
#include <cmath>

#include "platform/physics/StaticGeometry.h"
#include "tests/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using physics::ForceMode;
using physics::Rigidbody;

class BodyTest : public PhysicsTest {
protected:
    // A crate of 0.5 m on its own body, `height` above flat ground.
    Rigidbody* Crate(const std::string& name, Vec3 at) {
        Object* o = Box(name, at, {0.5f, 0.5f, 0.5f});
        return o->Add<Rigidbody>();
    }
};

TEST_F(BodyTest, aBodyFallsOntoTheTerrainComesToRestAndSleeps) {
    Object* ground = engine.CreateObject("Terrain");
    // The position is the terrain's corner, so half the size of 128 is subtracted to put the world
    // origin in the middle.
    ground->localPosition = {-64, 0, -64};
    auto* terrain = ground->Add<physics::Terrain>();
    terrain->size = {128, 20, 128};
    ASSERT_TRUE(terrain->LoadHeightmap("test-island"));
    Rigidbody* body = Crate("Crate", {3, 8, -5});
    engine.RunSeconds(0.5);
    // Half a second at 9.8 m/s² gives about 4.9 m/s, so a limit of 3 leaves room for damping and
    // step size.
    EXPECT_LT(body->velocity().y, -3.0f);  // falling freely
    EXPECT_FALSE(body->IsSleeping());

    engine.RunSeconds(6);
    Vec3 p = body->owner()->Position();
    // The height is asked for where the crate ended up, because it may have slid or rolled on the
    // way. Its position is its centre, hence half the 0.5 m edge on top.
    EXPECT_NEAR(p.y, terrain->HeightAt(p.x, p.z) + 0.25f, 0.03f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(body->velocity().Length(), 0, 1e-3f);
    // Asleep, it stays put.
    engine.RunSeconds(1);
    // Exact equality on purpose: a sleeping body's transform may not drift even by rounding.
    EXPECT_EQ(body->owner()->Position(), p);
}

TEST_F(BodyTest, aVelocityChangeAndAnImpulseSetItMovingWithoutGravity) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;
    };
    const Case cases[] = {
        {ForceMode::VelocityChange, 4, 3},  // whatever the mass
        {ForceMode::Impulse, 4, 0.75f},     // momentum over mass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case gets its own world, so that the crate of the previous case is not standing in
        // the same spot.
        Sandbox s;
        Object* o = s.Box("Crate", {0, 10, 0}, {0.5f, 0.5f, 0.5f});
        auto* body = o->Add<Rigidbody>();
        body->mass = c.mass;
        body->useGravity = false;
        s.engine.Step();
        body->AddForce({3, 0, 0}, c.mode);
        // Read before any further step, so the force has to show in the velocity at once. For the
        // impulse that is 3 / 4 = 0.75.
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f);
        s.engine.RunSeconds(1);
        // One second at constant speed covers as many metres as the speed has metres per second,
        // so the expected speed also serves as the expected distance.
        EXPECT_NEAR(o->Position().x, c.expectedSpeed, 0.05f);
        EXPECT_NEAR(o->Position().y, 10, 1e-4f);
    }
}

TEST_F(BodyTest, spinIsClampedToItsMaximumAndTurnsTheObject) {
    Rigidbody* body = Crate("Crate", {0, 10, 0});
    body->useGravity = false;
    engine.Step();
    // The request must exceed maxAngularVelocity for the clamp to be seen. If that limit is ever
    // raised above 150, the next check fails and this number has to grow with it.
    body->SetAngularVelocity({0, 150, 0});
    EXPECT_NEAR(body->angularVelocity().Length(), body->maxAngularVelocity, 1e-3f);
    engine.RunSeconds(0.1);
    EXPECT_NE(body->owner()->Rotation(), engine::Quat::Identity());
    EXPECT_NEAR(body->angularVelocity().Length(), body->maxAngularVelocity, 0.05f);
}

TEST_F(BodyTest, aKinematicBodyFollowsItsTransformAndIgnoresGravity) {
    FlatGround();
    Rigidbody* body = Crate("Lift", {0, 2, 0});
    body->isKinematic = true;
    engine.RunSeconds(1);
    EXPECT_EQ(body->owner()->Position(), (Vec3{0, 2, 0}));
    // The transform is moved directly, and the ray below asks the physics world rather than the
    // object, so it proves that the move was carried over. The lift's top is then at 3 + 0.25 =
    // 3.25.
    body->owner()->SetPosition({0, 3, 0});
    engine.RunFrames(2);
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 3.25f, 1e-3f);
}

TEST_F(BodyTest, aBodyIgnoringAColliderFallsThroughIt) {
    FlatGround();
    // The shelf's top is at 2 + 0.2 / 2 = 2.1, and it reaches from x = -2 to 2, so both crates
    // start above it. The pair that is ignored covers only the shelf, which is why the dropped
    // crate still has to stop on the ground at 0.25.
    Object* shelf = Box("Shelf", {0, 2, 0}, {4, 0.2f, 4});
    Rigidbody* kept = Crate("Kept", {1, 4, 0});
    Rigidbody* dropped = Crate("Dropped", {-1, 4, 0});
    physics::IgnoreCollision(*dropped->owner()->Get<physics::BoxCollider>(),
                             *shelf->Get<physics::BoxCollider>());
    engine.RunSeconds(3);
    EXPECT_NEAR(kept->owner()->Position().y, 2.1f + 0.25f, 0.03f);
    EXPECT_NEAR(dropped->owner()->Position().y, 0.25f, 0.03f);
    // Asked with the two colliders in the opposite order from the call above: the pair has no
    // direction.
    EXPECT_TRUE(physics::GetIgnoreCollision(*shelf->Get<physics::BoxCollider>(),
                                            *dropped->owner()->Get<physics::BoxCollider>()));
}

TEST_F(BodyTest, aBodySwitchedOffKeepsItsMotionForWhenItComesBack) {
    Rigidbody* body = Crate("Crate", {0, 10, 0});
    body->useGravity = false;
    engine.Step();
    body->SetVelocity({0, 0, 2});
    body->owner()->SwitchOn(false);
    // No step lies between the switch and this check, so the body must leave the world
    // immediately.
    EXPECT_EQ(world().bodyCount(), 0);
    engine.RunSeconds(1);
    EXPECT_EQ(body->owner()->Position(), (Vec3{0, 10, 0}));
    body->owner()->SwitchOn(true);
    engine.RunSeconds(1);
    EXPECT_NEAR(body->owner()->Position().z, 2, 0.05f);
}

TEST_F(BodyTest, aCopyStartsAtRestWithTheSameSettings) {
    Rigidbody* body = Crate("Crate", {0, 10, 0});
    body->mass = 7;
    body->useGravity = false;
    engine.Step();
    body->SetVelocity({1, 0, 0});
    // Cloned while the original is moving, so that a copied velocity would be noticed below.
    Object* copy = engine.Clone(*body->owner());
    ASSERT_NE(copy, nullptr);
    auto* cb = copy->Get<Rigidbody>();
    EXPECT_EQ(cb->mass, 7);
    EXPECT_EQ(cb->velocity(), (Vec3{}));
    EXPECT_EQ(world().bodyCount(), 2);
}

TEST_F(BodyTest, aBodyTakesItsShapeFromCollidersAddedLaterAndTouchesNothingWithout) {
    FlatGround();
    Object* ghost = engine.CreateObject("Ghost");
    ghost->localPosition = {0, 3, 0};
    ghost->Add<Rigidbody>();
    Object* crate = engine.CreateObject("Crate");
    crate->localPosition = {2, 3, 0};
    crate->Add<Rigidbody>();
    // Lets the crate live as a body without a shape for two frames, so the collider really arrives
    // later.
    engine.RunFrames(2);
    crate->Add<physics::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    engine.RunSeconds(3);
    EXPECT_NEAR(crate->Position().y, 0.25f, 0.03f);
    EXPECT_LT(ghost->Position().y, -10.0f);
}

TEST_F(BodyTest, aColliderBelowABodyRidesAlongWithoutPushingIt) {
    FlatGround();
    Rigidbody* crate = Crate("Crate", {0, 3, 0});
    // A lid overlapping the crate's own box: it must not shove the crate about.
    Object* lid = engine.CreateObject("Lid", crate->owner());
    // The lid spans 0.2 to 0.3 above the crate's centre and the crate's top is at 0.25, so the two
    // boxes overlap by 0.05.
    lid->localPosition = {0, 0.25f, 0};
    lid->Add<physics::BoxCollider>()->size = {0.6f, 0.1f, 0.6f};
    engine.RunSeconds(4);
    EXPECT_NEAR(crate->owner()->Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(crate->owner()->Position().x, 0, 0.01f);
    EXPECT_TRUE(crate->IsSleeping());
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The hit names the object that holds the collider, not the parent that holds the body.
    EXPECT_EQ(hit.object.get(), lid);
    EXPECT_NEAR(hit.point.y, 0.25f + 0.25f + 0.05f, 0.01f);
    // What a body moves is no ground to walk on.
    EXPECT_EQ(physics::CollectStaticGeometry(engine).indices.size(), 8u * 3u);
}

// Everything the world does, twice over on separate engines: a pile of bodies, a walker,
// triggers. The same inputs and frame times must give the same numbers, bit for bit.
std::vector<float> RunThePile(float frame) {
    Sandbox s;
    Object* ground = s.engine.CreateObject("Terrain");
    ground->localPosition = {-64, 0, -64};
    auto* terrain = ground->Add<physics::Terrain>();
    terrain->size = {128, 20, 128};
    terrain->LoadHeightmap("test-island");
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Crates start 0.7 m apart in height, from 4 to 11.7, with small sideways offsets, so they
        // fall onto one another and make many contacts.
        Object* o = s.Box("Crate " + std::to_string(i),
                          {0.3f * static_cast<float>(i % 3), 4.0f + 0.7f * static_cast<float>(i),
                           0.2f * static_cast<float>(i % 4)},
                          {0.5f, 0.5f, 0.5f});
        o->localRotation =
            engine::Quat::Euler(10.0f * static_cast<float>(i), 5.0f * static_cast<float>(i), 0);
        auto* rb = o->Add<Rigidbody>();
        rb->mass = 1.0f + 0.5f * static_cast<float>(i % 3);
        bodies.push_back(rb);
    }
    s.Box("Zone", {4, 3, -2}, {2, 2, 4}, true)->Add<TriggerLog>();
    auto* walker = s.Walker("Walker", {-4, 3, -3});
    for (int f = 0; f < 240; ++f) {
        // The move is per frame and not scaled by time: 240 frames carry the walker 9.6 m along x,
        // from -4 towards 5.6, across the zone that spans x 3 to 5.
        Vec3 m{0.04f, 0, 0.005f};
        if (!walker->isGrounded()) m.y -= 0.2f;
        walker->Move(m);
        s.engine.Step(frame);
    }
    std::vector<float> out;
    for (auto* rb : bodies) {
        Vec3 p = rb->owner()->Position();
        engine::Quat q = rb->owner()->Rotation();
        // Seven numbers per crate, so index 1 is the height of the first crate. The caller relies
        // on this order.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    Vec3 w = walker->WorldCenter();
    // The journal's length goes last, so that a differing number of trigger events also breaks the
    // comparison.
    out.insert(out.end(), {w.x, w.y, w.z, static_cast<float>(s.journal().size())});
    return out;
}

TEST(Determinism, twoIdenticalRunsEndInIdenticalPositions) {
    // Runs are compared only with runs of the same frame length. The two lengths are not expected
    // to agree with each other.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(frame);
        std::vector<float> first = RunThePile(frame);
        std::vector<float> second = RunThePile(frame);
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
        // The pile did move: a run that froze everything would pass the comparison too.
        EXPECT_LT(first[1], 3.0f);
        EXPECT_GT(first.back(), 0.0f);
    }
}

}  // namespace
}  // namespace physicstest
