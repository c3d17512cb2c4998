/*
 * Checks what rays, line casts, sphere overlaps and capsule sweeps meet in small worlds, and what
 * their hits report. The first group shares one row of three boxes along +x, so an expected answer
 * is the near face of whichever box the mask and trigger choice let through. The later groups
 * build a Sandbox of their own for compound bodies, meshes and objects moved between steps.
 * Several tests query straight after a change with no step in between, because the answer must
 * already reflect that change; adding a step there would hide what they check.
 */
#include <algorithm>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/StaticGeometry.h"
#include "tests/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using physics::RaycastHit;
using physics::TriggerQuery;

class QueryTest : public PhysicsTest {
protected:
    // Along +x from the origin: a trigger at 3, a box on layer 5 at 6, a box on layer 0 at 9.
    void SetUp() override {
        // Each box is 1 wide along x, so the near faces stand at 2.5, 5.5 and 8.5 and the far
        // faces at 3.5, 6.5 and 9.5. The distances expected below come from these numbers, so
        // moving or resizing a box changes most of the tests.
        zone = Box("Zone", {3, 0, 0}, {1, 4, 4}, true);
        near = Box("Near", {6, 0, 0}, {1, 1, 1});
        // The layer differs from that of the other two boxes so that a mask can pick this box out
        // or drop it alone.
        near->layer = 5;
        far = Box("Far", {9, 0, 0}, {1, 1, 1});
        engine.Step();
    }
    Object* zone = nullptr;
    Object* near = nullptr;
    Object* far = nullptr;
};

TEST_F(QueryTest, aRayHitReportsPointNormalDistanceColliderAndObject) {
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, 100, physics::kAllLayers, TriggerQuery::Ignore));
    EXPECT_NEAR(hit.point.x, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider.get(), near->Get<physics::BoxCollider>());
    EXPECT_EQ(hit.object.get(), near);
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
}

// A mask holds one bit per layer, so 1 << 5 admits layer 5 alone and all & ~(1 << 5) admits the
// rest. Each row then follows from the order Zone, Near, Far: the first box that passes both the
// mask and the trigger choice is the answer.
TEST_F(QueryTest, layerMasksAndTriggerChoicePickWhatARayCanHit) {
    struct Case {
        const char* what;
        int mask;
        TriggerQuery triggers;
        bool worldHitsTriggers;
        const char* expected;  // null: no hit
    };
    const int all = physics::kAllLayers;
    const Case cases[] = {
        {"everything, triggers by default", all, TriggerQuery::UseDefault, true, "Zone"},
        {"triggers ignored", all, TriggerQuery::Ignore, true, "Near"},
        {"triggers asked for", all, TriggerQuery::Collide, false, "Zone"},
        {"world default leaves triggers out", all, TriggerQuery::UseDefault, false, "Near"},
        {"layer 5 masked out", all & ~(1 << 5), TriggerQuery::Ignore, true, "Far"},
        {"only layer 5", 1 << 5, TriggerQuery::UseDefault, true, "Near"},
        {"no layers", 0, TriggerQuery::Collide, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world's setting counts only under UseDefault. The row that asks for Collide sets it
        // to false and the Ignore rows set it to true, which shows that an explicit choice
        // overrides it.
        world().queriesHitTriggers = c.worldHitsTriggers;
        RaycastHit hit;
        bool got = physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(got);
            // Without a hit there is no object whose name could be read.
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.object->name, c.expected);
    }
}

// The box is moved to the layer that the default mask lacks, so the ray passes through it and ends
// at the next one, although the box still stands in the way.
TEST_F(QueryTest, theDefaultMaskLeavesOutTheIgnoreRaycastLayer) {
    near->layer = physics::kIgnoreRaycastLayer;
    engine.Step();
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, physics::kDefaultRaycastLayers,
                                 TriggerQuery::Ignore));
    EXPECT_EQ(hit.object->name, "Far");
}

// The near faces lie at 2.5, 5.5, 7.25, 8.5 and 14.5, while the boxes were made in the order Zone,
// Near, Far, Farthest, Between. The last check cuts the reach to 7 and ignores triggers: Near at
// 5.5 is left, as Between starts at 7.25.
TEST_F(QueryTest, allHitsComeNearestFirstOneForEachCollider) {
    // Made in a shuffled order, so that only sorting gives the right answer.
    Box("Farthest", {15, 0, 0}, {1, 1, 1});
    Box("Between", {7.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    engine.Step();
    auto hits = physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, physics::kAllLayers, TriggerQuery::Collide);
    std::vector<std::string> names;
    names.reserve(hits.size());
    for (auto& h : hits) names.push_back(h.object->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Near", "Between", "Far", "Farthest"}));
    // The names alone fix the order here; this also ties it to the reported distances, which
    // callers may rely on.
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    }));
    // Within reach only.
    EXPECT_EQ(physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 7, physics::kAllLayers, TriggerQuery::Ignore).size(),
              1u);
}

// The near face is at 5.5, so a line ending at 5.4 falls short and one ending at 5.6 touches it.
// With the end at 20 the nearer box must still be the one reported, at 5.5.
TEST_F(QueryTest, aLinecastStopsAtItsEnd) {
    struct Case {
        Vec3 end;
        bool hits;
    };
    const Case cases[] = {{{5.4f, 0, 0}, false}, {{5.6f, 0, 0}, true}, {{20, 0, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.x);
        RaycastHit hit;
        EXPECT_EQ(physics::Linecast({0, 0, 0}, c.end, hit, physics::kAllLayers, TriggerQuery::Ignore),
                  c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
        }
    }
    // From the far side back: the far box's face comes first.
    RaycastHit back;
    // Coming from x = 12 the first face is the far box's at 9.5, and its normal points to +x,
    // again towards the start.
    ASSERT_TRUE(physics::Linecast({12, 0, 0}, {0, 0, 0}, back, physics::kAllLayers, TriggerQuery::Ignore));
    EXPECT_EQ(back.object->name, "Far");
    EXPECT_NEAR(back.normal.x, 1.0f, 1e-3f);
}

// No step runs between a switch and the ray after it, so switching must change what queries find
// at once, in both directions.
TEST_F(QueryTest, collidersOfInactiveObjectsAreNotThere) {
    near->SwitchOn(false);
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, physics::kAllLayers, TriggerQuery::Ignore));
    EXPECT_EQ(hit.object->name, "Far");
    near->SwitchOn(true);
    ASSERT_TRUE(physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, physics::kAllLayers, TriggerQuery::Ignore));
    EXPECT_EQ(hit.object->name, "Near");
}

// A hit refers to its object and collider through handles that read as empty once the target is
// gone, so a caller may keep one across frames if it checks first. The fixture's own raw pointer
// gets no such treatment, so nothing here uses it after the step.
TEST_F(QueryTest, aHitKeptAcrossFramesReadsAsEmptyOnceItsObjectIsGone) {
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, physics::kAllLayers, TriggerQuery::Ignore));
    engine.Destroy(near);
    engine.Step();
    EXPECT_FALSE(hit.object);
    EXPECT_FALSE(hit.collider);
}

// The body is added after the world's last step, and the very next ray must already report it
// along with the same collider as before.
TEST_F(QueryTest, bodiesAreHitWithTheirColliderAndReportedBody) {
    near->Add<physics::Rigidbody>()->useGravity = false;
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, physics::kAllLayers, TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider.get(), near->Get<physics::BoxCollider>());
    EXPECT_EQ(hit.rigidbody.get(), near->Get<physics::Rigidbody>());
}

// A zero direction, a negative reach and a line whose ends coincide are answered with false.
// Callers can pass computed vectors without testing their length first.
TEST_F(QueryTest, queriesWithNothingToLookAlongFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, -1));
    EXPECT_FALSE(physics::Linecast({1, 1, 1}, {1, 1, 1}, hit));
}

// A radius of 1 around x = 6 spans 5 to 7 and touches Near only. A radius of 2 around 4.5 spans
// 2.5 to 6.5, which takes in Near and reaches the trigger, while the far box starts at 8.5.
// Ignoring triggers brings the count from two down to one.
TEST_F(QueryTest, anOverlapFindsTheCollidersAroundAPoint) {
    auto found = physics::OverlapSphere({6, 0, 0}, 1, physics::kAllLayers, TriggerQuery::Collide);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->owner(), near);
    found = physics::OverlapSphere({4.5f, 0, 0}, 2, physics::kAllLayers, TriggerQuery::Collide);
    EXPECT_EQ(found.size(), 2u);
    found = physics::OverlapSphere({4.5f, 0, 0}, 2, physics::kAllLayers, TriggerQuery::Ignore);
    EXPECT_EQ(found.size(), 1u);
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

// The handle fills heights 2.5 to 3.5 and the head 3.35 to 3.65. A ray at 3.55 passes above the
// handle and meets the head alone, half its width of 0.6 from the axis; one at 2.8 passes under
// the head and meets the handle. Both colliders report the same body.
TEST(BodyShapes, aBodyOfSeveralCollidersIsHitOnEachAndFallsAsOne) {
    Sandbox s;
    s.FlatGround();
    // A hammer: a long handle and a head off to one side, on one body.
    Object* hammer = s.engine.CreateObject("Hammer");
    hammer->localPosition = {0, 3, 0};
    auto* handle = hammer->Add<physics::BoxCollider>();
    handle->size = {0.2f, 1.0f, 0.2f};
    auto* head = hammer->Add<physics::BoxCollider>();
    head->size = {0.6f, 0.3f, 0.3f};
    head->center = {0, 0.5f, 0};
    auto* body = hammer->Add<physics::Rigidbody>();
    s.engine.Step();
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({-2, 3.55f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.get(), head);
    EXPECT_NEAR(hit.point.x, -0.3f, 1e-3f);
    ASSERT_TRUE(physics::Raycast({-2, 2.8f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.get(), handle);
    EXPECT_EQ(hit.rigidbody.get(), body);
    // Changing one shape at run time is taken up at the next step.
    head->size = {1.0f, 0.3f, 0.3f};
    s.engine.Step();
    // The body is falling, so the ray's height follows its current position plus the head's offset
    // of 0.5. The face is now expected at half the new width, with a wider tolerance because the
    // body is in motion.
    ASSERT_TRUE(physics::Raycast({-2, hammer->Position().y + 0.5f, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, -0.5f, 0.02f);
    s.engine.RunSeconds(4);
    // Four seconds are enough to come down and rest. The upper bound shows that it fell, and the
    // lower one that its shapes hold it above the ground instead of letting it sink in.
    EXPECT_LT(hammer->Position().y, 0.8f);
    EXPECT_GT(hammer->Position().y, 0.05f);
}

TEST(BodyShapes, aMeshIsHitOnItsTrianglesAndUsedAsAHullOnAMovingBody) {
    Sandbox s;
    Object* o = s.engine.CreateObject("Roof");
    auto* mesh = o->Add<physics::MeshCollider>();
    // Two triangles making a square roof at height 2, facing up.
    mesh->SetMesh({{-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}}, {0, 2, 1, 0, 3, 2});
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0.5f, 5, 0.2f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    // The square ends at x = 1, so a ray at 1.5 must pass beside it.
    EXPECT_FALSE(physics::Raycast({1.5f, 5, 0}, {0, -1, 0}));
    physics::TriangleSoup soup;
    mesh->AppendTriangles(soup);
    ASSERT_EQ(soup.indices.size(), 6u);

    // The fifth vertex belongs to no triangle. It lies a metre below the other four, which share
    // one plane, and so gives the set of points some depth for a hull.
    mesh->SetMesh({{-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}, {0, 1, 0}}, {0, 2, 1, 0, 3, 2});
    o->Add<physics::Rigidbody>();
    s.engine.RunFrames(3);
    EXPECT_TRUE(s.engine.log.Contains("only takes hulls"));
    EXPECT_LT(o->Position().y, 0);  // and it falls, as a hull
}

// The ray is aimed inside the outline of the three vertices, so a hit would mean that the broken
// mesh had been used. The report has to come exactly once and name both the index and the vertex
// count.
TEST(BodyShapes, aMeshWithBadIndicesIsReportedAndLeftOut) {
    Sandbox s;
    Object* o = s.engine.CreateObject("Broken");
    o->Add<physics::MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_FALSE(physics::Raycast({0.2f, 5, 0.2f}, {0, -1, 0}));
    ASSERT_EQ(s.Errors().size(), 1u);
    EXPECT_NE(s.Errors()[0].find("index 7 is outside its 3 vertices"), std::string::npos) << s.Errors()[0];
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST(Queries, aQueryRightAfterAMoveWithNoSyncMeetsTheObjectWhereItNowStands) {
    struct Move {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing; all they work on
        // comes in as arguments.
        void (*move)(Object& piece, Object& base);
    };
    const Move moves[] = {
        {"the piece put there",
         [](Object& piece, Object&) {
             piece.SetPosition({10, 0.5f, 0});
         }},
        {"its base put there",
         [](Object&, Object& base) {
             // The piece stands at (0, 0.5, 10) relative to its base, so a base at (10, 0, -10)
             // carries it to (10, 0.5, 0). Turning the base by 90 degrees about y swings the same
             // offset there too.
             base.SetPosition({10, 0, -10});
         }},
        {"its base turned", [](Object&, Object& base) { base.SetRotation(engine::Quat::Euler(0, 90, 0)); }},
        {"written directly and noted",
         [](Object& piece, Object&) {
             // A plain write to the field is followed by NoteMoved, whereas the setters used in
             // the other cases need no further call. The base is at the origin here, so the local
             // position is also the world position.
             piece.localPosition = {10, 0.5f, 0};
             piece.NoteMoved();
         }},
    };
    // What each kind of query meets when it looks down through the piece's footprint at `at`.
    struct Query {
        const char* what;
        Object* (*meets)(physics::PhysicsWorld& world, Vec3 at);
    };
    const Query queries[] = {
        {"a ray",
         [](physics::PhysicsWorld& w, Vec3 at) {
             RaycastHit hit;
             return w.Raycast(at + Vec3{0, 5, 0}, {0, -1, 0}, hit, 10) ? hit.object.get() : nullptr;
         }},
        {"every hit along a ray",
         [](physics::PhysicsWorld& w, Vec3 at) {
             auto hits = w.RaycastAll(at + Vec3{0, 5, 0}, {0, -1, 0}, 10);
             return hits.empty() ? nullptr : hits.front().object.get();
         }},
        {"a line cast",
         [](physics::PhysicsWorld& w, Vec3 at) {
             RaycastHit hit;
             return w.Linecast(at + Vec3{0, 5, 0}, at + Vec3{0, -5, 0}, hit) ? hit.object.get() : nullptr;
         }},
        {"an overlap",
         [](physics::PhysicsWorld& w, Vec3 at) {
             auto found = w.OverlapSphere(at + Vec3{0, 0.5f, 0}, 0.2f);
             return found.empty() ? nullptr : found.front()->owner();
         }},
        {"a capsule sweep",
         [](physics::PhysicsWorld& w, Vec3 at) {
             physics::ShapeHit hit = w.CapsuleCast(0.2f, 1, at + Vec3{0, 5, 0}, at + Vec3{0, -5, 0}, nullptr);
             return hit.hit ? hit.collider->owner() : nullptr;
         }},
    };
    const Vec3 stood{0, 0, 10}, stands{10, 0, 0};
    for (const Move& m : moves)
        for (const Query& q : queries) {
            SCOPED_TRACE(std::string(m.what) + ", " + q.what);
            // Each pairing of a move with a query gets a fresh world. In a shared one, an earlier
            // query could already have brought the world up to date and hidden a kind of query
            // that fails to do so itself.
            Sandbox s;
            Object* base = s.engine.CreateObject("Base");
            Object* piece = s.Box("Piece", {0, 0.5f, 10}, {1, 1, 1});
            piece->SetParent(base);
            // Another hundred that never move, so that the query has more to skip.
            for (int i = 0; i < 100; ++i)
                s.Box("Still " + std::to_string(i), {-20.0f - static_cast<float>(i), 0.5f, 30}, {1, 1, 1});
            s.engine.RunFrames(2);
            // Querying the old place first proves that this kind of query can find the piece at
            // all, and that the world had taken in its old position before the move.
            ASSERT_EQ(q.meets(s.world(), stood), piece);
            m.move(*piece, *base);
            EXPECT_EQ(q.meets(s.world(), stands), piece);
            EXPECT_EQ(q.meets(s.world(), stood), nullptr);
            RaycastHit hit;
            ASSERT_TRUE(physics::Raycast(stands + Vec3{0, 5, 0}, {0, -1, 0}, hit, 10));
            EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
        }
}

TEST(Queries, aWalkerIsStoppedByAWallPutInItsWaySinceTheLastStep) {
    Sandbox s;
    s.FlatGround();
    physics::CharacterController* walker = s.Walker("Walker", {0, 0, 0});
    Object* wall = s.Box("Wall", {0, 1, 20}, {4, 2, 0.5f});
    s.Walk(walker, {0, 0, 0}, 5);
    // Put a metre ahead between two frames, with no physics step in between.
    wall->SetPosition({0, 1, 1.5f});
    // The wall is 0.5 thick and centred at 1.5, so its near face is at 1.25. A move of 2 would
    // carry the walker past it; the centre has to stop about a radius short of the face.
    walker->Move({0, 0, 2});
    EXPECT_LT(walker->WorldCenter().z, 1.25f - walker->WorldRadius() + 0.05f);
}

}  // namespace
}  // namespace physicstest
