/*
 * Checks when trigger hooks are sent, to whom and in what order. Objects carry a TriggerLog, which
 * writes each hook into the engine's journal, and the tests empty it with Take between actions so
 * that each check sees only what came since. The fixture walks a player into a zone; other tests
 * build a Sandbox of their own for sensors, switched-off objects and teleports. Moves and ignored
 * pairs are heard at the next physics step, while disabling a collider must be heard at once.
 */
#include <algorithm>
#include <tuple>

#include "tests/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

// Counts exact matches, so "Zone:Enter:Player" and its mirror "Player:Enter:Zone" are told apart.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class TriggerTest : public PhysicsTest {
protected:
    // A zone 4 m wide on flat ground, the player walking in from the west.
    void SetUp() override {
        FlatGround();
        // The zone spans x from -2 to 2, and the player starts at -6, clear of it.
        zone = Box("Zone", {0, 1, 0}, {4, 2, 4}, true);
        // Both sides carry a log, as each object notes only the hooks it receives itself.
        zone->Add<TriggerLog>();
        player = Walker("Player", {-6, 0, 0});
        player->owner()->tag = "Player";
        player->owner()->Add<TriggerLog>();
        engine.Step();
        Walk(player, {0, 0, 0}, 5);  // settle on the ground
        // Drops whatever was noted while the player settled, so that each test starts from an
        // empty journal.
        Take();
    }

    // Walks east until inside the zone, then runs physics steps there.
    void WalkIn() {
        // Sixty frames of 0.1 cover 6 metres, from -6 to about 0. The bounds leave room for a
        // player who is held up a little on the way.
        Walk(player, {0.1f, 0, 0}, 60);
        // A failed ASSERT here leaves only this helper; the test that called it carries on.
        ASSERT_GT(player->WorldCenter().x, -1.0f);
        ASSERT_LT(player->WorldCenter().x, 1.0f);
    }

    Object* zone = nullptr;
    physics::CharacterController* player = nullptr;
};

TEST_F(TriggerTest, playerWalkingThroughAZoneGetsOneEnterStaysEachStepAndOneExit) {
    WalkIn();
    auto in = Take();
    EXPECT_EQ(Count(in, "Zone:Enter:Player"), 1);
    EXPECT_EQ(Count(in, "Player:Enter:Zone"), 1);
    // An Enter has to come before the first Stay for the same pair. If no Stay was noted, find
    // gives the end, and the comparison still holds.
    EXPECT_EQ(std::find(in.begin(), in.end(), "Zone:Enter:Player") <
                  std::find(in.begin(), in.end(), "Zone:Stay:Player"),
              true);

    // 30 frames of 1/60 s hold 25 physics steps of 0.02 s... less one for the fraction left over.
    Walk(player, {0, 0, 0}, 30);
    auto stay = Take();
    EXPECT_GE(Count(stay, "Zone:Stay:Player"), 24);
    EXPECT_LE(Count(stay, "Zone:Stay:Player"), 26);
    EXPECT_EQ(Count(stay, "Zone:Stay:Player"), Count(stay, "Player:Stay:Zone"));
    EXPECT_EQ(Count(stay, "Zone:Enter:Player") + Count(stay, "Zone:Exit:Player"), 0);

    // Eight metres more take the player from about 0 to about 8, well past the zone's edge at 2.
    Walk(player, {0.1f, 0, 0}, 80);
    auto out = Take();
    EXPECT_EQ(Count(out, "Zone:Exit:Player"), 1);
    EXPECT_EQ(Count(out, "Player:Exit:Zone"), 1);
    // The last line being an Exit shows that no Stay follows it. The ten further frames below must
    // then leave the journal empty.
    EXPECT_EQ(out.back().find("Exit") != std::string::npos, true);
    Walk(player, {0.1f, 0, 0}, 10);
    EXPECT_TRUE(Take().empty());
}

// Runs the same contact through four endings: either side, switched off or destroyed. The side
// that goes away is not told, the one left behind hears a single exit, and later frames add
// nothing.
TEST(Triggers, leavingByDeactivationOrDestructionSendsTheExitsAPlayerExpects) {
    struct Case {
        const char* what;
        bool destroy;
        bool zoneSide;
        // Who still hears the exit: the other side always, the side switched off never.
        const char* heard;
        const char* notHeard;
    };
    const Case cases[] = {
        {"zone switched off", false, true, "Player:Exit:Zone", "Zone:Exit:Player"},
        {"player switched off", false, false, "Zone:Exit:Player", "Player:Exit:Zone"},
        {"zone destroyed", true, true, "Player:Exit:Zone", "Zone:Exit:Player"},
        {"player destroyed", true, false, "Zone:Exit:Player", "Player:Exit:Zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox fresh;
        fresh.FlatGround();
        // The zone surrounds the walker from the start, so the contact begins without any walking.
        Object* z = fresh.Box("Zone", {0, 1, 0}, {4, 2, 4}, true);
        z->Add<TriggerLog>();
        auto* p = fresh.Walker("Player", {0, 0, 0});
        p->owner()->Add<TriggerLog>();
        fresh.engine.RunFrames(3);
        ASSERT_EQ(Count(fresh.Take(), "Zone:Enter:Player"), 1);

        Object* target = c.zoneSide ? z : p->owner();
        if (c.destroy) {
            fresh.engine.Destroy(target);
        } else {
            target->SwitchOn(false);
        }
        // A destroyed object goes at the end of the frame: until then it is still in the zone.
        fresh.engine.Step();
        auto lines = fresh.Take();
        EXPECT_EQ(Count(lines, c.heard), 1);
        EXPECT_EQ(Count(lines, c.notHeard), 0);
        // Looks only from the exit onwards, because a Stay noted before it is allowed. A Stay
        // after it would mean that the ended contact was still kept.
        auto exit = std::find(lines.begin(), lines.end(), c.heard);
        EXPECT_TRUE(std::none_of(exit, lines.end(),
                                 [](const std::string& l) { return l.find("Stay") != std::string::npos; }));
        fresh.engine.RunFrames(3);
        EXPECT_TRUE(fresh.Take().empty());

        // Only a switched-off object can come back; a destroyed one is gone, and its pointer must
        // not be used again. Coming back inside the zone counts as a new contact, with an Enter on
        // both sides.
        if (!c.destroy) {
            target->SwitchOn(true);
            fresh.engine.RunFrames(2);
            auto back = fresh.Take();
            EXPECT_EQ(Count(back, "Zone:Enter:Player"), 1);
            EXPECT_EQ(Count(back, "Player:Enter:Zone"), 1);
        }
        EXPECT_TRUE(fresh.Errors().empty());
    }
}

// The journal is read straight after the call, with no step in between, so the exits must be sent
// by the disabling itself. Unlike in a switch-off of the whole object, both sides hear it, since
// the zone's object stays active.
TEST_F(TriggerTest, disablingTheColliderAloneEndsTheContactOnBothSides) {
    WalkIn();
    Take();
    zone->Get<physics::BoxCollider>()->SetEnabled(false);
    auto lines = Take();
    EXPECT_EQ(Count(lines, "Zone:Exit:Player"), 1);
    EXPECT_EQ(Count(lines, "Player:Exit:Zone"), 1);
    engine.RunFrames(5);
    EXPECT_TRUE(Take().empty());
}

// A zone that only counts objects tagged "Player", as the game's zones do.
class PlayerOnlyZone : public engine::Component {
public:
    static constexpr std::string_view TypeName = "PlayerOnlyZone";
    static void Reflect(engine::TypeBuilder<PlayerOnlyZone>&) {}
    std::vector<std::string> entered;
    // The hook is given the other side's collider, and everything about the object behind it is
    // reached through owner(). Objects with another tag are passed over in silence.
    void OnTriggerEnter(engine::Collider& other) override {
        if (other.owner()->tag == "Player")
            entered.push_back(other.owner()->name + " on layer " + std::to_string(other.owner()->layer));
    }
};

TEST_F(TriggerTest, theOtherObjectsTagAndLayerAreReachableFromItsCollider) {
    auto* filter = zone->Add<PlayerOnlyZone>();
    // Set before the player enters, because the zone puts the layer into its text at the moment of
    // the Enter.
    player->owner()->layer = 11;
    // A crate pushed in on a kinematic body, untagged.
    Object* crate = Box("Crate", {0, 1, -6}, {1, 1, 1});
    // The body is what lets the crate set off the zone; a plain box standing there would count as
    // scenery.
    crate->Add<physics::Rigidbody>()->isKinematic = true;
    engine.RunFrames(2);
    // Moves the crate from z = -6 into the zone, which reaches from -2 to 2. The zone's log must
    // then show it, while the filter's list must hold the player alone.
    crate->localPosition = {0.5f, 1, 0};
    WalkIn();
    auto lines = Take();
    EXPECT_EQ(Count(lines, "Zone:Enter:Crate"), 1);
    EXPECT_EQ(Count(lines, "Zone:Enter:Player"), 1);
    EXPECT_EQ(filter->entered, std::vector<std::string>{"Player on layer 11"});
}

// Neither the zone nor these colliders have a body, and a pair in which nothing can move sends no
// events, however long it overlaps.
TEST_F(TriggerTest, staticCollidersInsideAZoneNeverSetItOff) {
    // The ground and a rock overlap the zone from the start; neither moves.
    Box("Rock", {1, 0.5f, 1}, {1, 1, 1});
    engine.RunFrames(20);
    for (const std::string& l : Take()) {
        EXPECT_EQ(l.find("Ground"), std::string::npos) << l;
        EXPECT_EQ(l.find("Rock"), std::string::npos) << l;
    }
}

// The sensor has a kinematic body and a trigger sphere. It must notice zones and anything with a
// body, kinematic or not, but not a plain solid collider. In the rows that meet, both sides hear
// exactly one Enter.
TEST(Triggers, aSensingSphereCarriedByAKinematicBodyMeetsWhatMovesAndZonesButNotScenery) {
    struct Case {
        const char* what;
        bool trigger;  // the thing in its way is a trigger zone
        bool body;     // it carries a body of its own
        bool kinematic;
        bool meets;
    };
    const Case cases[] = {
        {"a standing zone", true, false, false, true},
        {"a kinematic body", false, true, true, true},
        {"a falling crate", false, true, false, true},
        {"a rock of the scenery", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox s;
        Object* other = s.Box("Other", {0, 5, 0}, {1, 1, 1}, c.trigger);
        if (c.body) {
            auto* rb = other->Add<physics::Rigidbody>();
            rb->isKinematic = c.kinematic;
            // Without gravity the box stays at height 5, in the path of the sphere.
            rb->useGravity = false;
        }
        other->Add<TriggerLog>();
        Object* npc = s.engine.CreateObject("Sensor");
        npc->localPosition = {-10, 5, 0};
        auto* sphere = npc->Add<physics::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 2;
        npc->Add<physics::Rigidbody>()->isKinematic = true;
        npc->Add<TriggerLog>();
        s.engine.RunFrames(3);
        s.Take();
        // Carried over the other thing and beyond, a metre a frame.
        for (int i = 0; i < 20; ++i) {
            // The sphere of radius 2 and the box of half width 0.5 overlap while the sensor's x is
            // between -2.5 and 2.5. At a metre a frame that is about five frames, and the twenty
            // frames run from -10 to 10, so both the entry and the exit fall inside the loop.
            npc->localPosition.x += 1;
            s.engine.RunFrames(1);
        }
        auto lines = s.Take();
        EXPECT_EQ(Count(lines, "Sensor:Enter:Other"), c.meets ? 1 : 0);
        EXPECT_EQ(Count(lines, "Sensor:Exit:Other"), c.meets ? 1 : 0);
        EXPECT_EQ(Count(lines, "Other:Enter:Sensor"), c.meets ? 1 : 0);
    }
}

TEST_F(TriggerTest, anIgnoredPairSendsNoEvents) {
    // The ignore has to be in place before the walk, so that the pair never starts a contact.
    physics::IgnoreCollision(*player, *zone->Get<physics::BoxCollider>());
    WalkIn();
    EXPECT_TRUE(Take().empty());
    // Passing false lifts the ignore. The player is already standing in the zone, so the pair is
    // met as new and sends an Enter without anybody moving.
    physics::IgnoreCollision(*player, *zone->Get<physics::BoxCollider>(), false);
    engine.RunFrames(2);
    EXPECT_EQ(Count(Take(), "Zone:Enter:Player"), 1);
}

// A hook that fails is logged with where it came from; the other side still hears its event.
class FailingZone : public engine::Component {
public:
    static constexpr std::string_view TypeName = "FailingZone";
    static void Reflect(engine::TypeBuilder<FailingZone>&) {}
    void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("the zone broke"); }
};

TEST_F(TriggerTest, aFailingTriggerHookIsLoggedAndTheStepGoesOn) {
    engine.registry.Add<FailingZone>();
    // The zone now has two components with an Enter hook, its log and this one that throws.
    zone->Add<FailingZone>();
    WalkIn();
    auto lines = Take();
    EXPECT_EQ(Count(lines, "Player:Enter:Zone"), 1);
    // The message names the component type, the hook, the object's path and the text of the
    // exception, which is enough to find the culprit from the log alone.
    EXPECT_TRUE(engine.log.Contains("FailingZone.OnTriggerEnter on '/Zone' failed: the zone broke"));
}

}  // namespace
TEST_F(TriggerTest, aPieceOfSeveralShapesPlacedInsideAZoneSetsItOff) {
    // A placed hut: walls as several boxes on one kinematic body that never moves.
    engine.RunFrames(2);
    Object* hut = Box("Hut", {0.5f, 1, 0}, {1, 1, 1});
    auto* wall = hut->Add<physics::BoxCollider>();
    wall->center = {0, 0, 0.9f};
    wall->size = {1, 1, 0.1f};
    hut->Add<physics::Rigidbody>()->isKinematic = true;
    engine.RunFrames(3);
    // Both boxes lie inside the zone. At least one Enter is asked for, which leaves open whether
    // the body is announced once or once for each shape.
    EXPECT_GE(Count(Take(), "Zone:Enter:Hut"), 1);
}

}  // namespace physicstest

namespace physicstest {
namespace {

// A zone two metres wide at the origin and a walker beside it or in it, one step taken.
struct ZoneAndWalker : Sandbox {
    // There is no ground here, and the world is stepped directly instead of through engine frames,
    // so exactly one physics step of 0.02 runs. A walker put inside therefore has its Enter lines
    // waiting in the journal.
    explicit ZoneAndWalker(bool inside) {
        zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
        zone->Add<TriggerLog>();
        // Keeps the object, not the controller, as the tests teleport it. Outside means x = 20,
        // while the zone ends at 1.
        walker = Walker("Walker", inside ? Vec3{0, 0, 0} : Vec3{20, 0, 0})->owner();
        walker->Add<TriggerLog>();
        world().Step(0.02f);
    }
    Object* zone = nullptr;
    Object* walker = nullptr;
};

// Contacts are compared from step to step. A change between two steps shows only as the difference
// at the next one, so going in and out again in between leaves nothing to send.
TEST(Triggers, aTeleportOrAnIgnoreIsHeardAtTheNextStepNotAtOnce) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        bool inside;
        void (*change)(ZoneAndWalker& s);
        Lines atTheNextStep;
    };
    const Case cases[] = {
        {"put out of the zone",
         true,
         [](ZoneAndWalker& s) {
             s.walker->SetPosition({20, 1, 0});
         },
         {"Zone:Exit:Walker", "Walker:Exit:Zone"}},
        {"put into the zone",
         false,
         [](ZoneAndWalker& s) {
             s.walker->SetPosition({0, 1, 0});
         },
         {"Zone:Enter:Walker", "Walker:Enter:Zone"}},
        {"put in and out again between two steps",
         false,
         [](ZoneAndWalker& s) {
             // The height is 1 because a walker's object stands a metre above its feet.
             s.walker->SetPosition({0, 1, 0});
             // This ray makes the world look while the walker is inside. It must not leave a trace
             // that turns into an Enter at the next step.
             physics::Raycast({0, 5, 0}, {0, -1, 0});
             s.walker->SetPosition({20, 1, 0});
         },
         {}},
        {"told to ignore the zone while in it",
         true,
         [](ZoneAndWalker& s) {
             physics::IgnoreCollision(*s.walker->Get<physics::CharacterController>(),
                                      *s.zone->Get<physics::BoxCollider>());
         },
         {"Zone:Exit:Walker", "Walker:Exit:Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZoneAndWalker s(c.inside);
        const Lines entered{"Zone:Enter:Walker", "Walker:Enter:Zone"};
        // Clears the journal and also confirms the starting state: both Enter lines for a walker
        // inside, the zone's first as it was made first, and none for one outside.
        EXPECT_EQ(s.Take(), c.inside ? entered : Lines{});
        c.change(s);
        // A query between steps sees the walker where it now stands, but sends nothing.
        physics::Raycast({0, 5, 0}, {0, -1, 0});
        // Any line here would mean that the change or the query sent events by itself, outside a
        // step.
        EXPECT_EQ(s.Take(), Lines{});
        s.world().Step(0.02f);
        EXPECT_EQ(s.Take(), c.atTheNextStep);
    }
}

// West spans -1 to 1, East 9 to 11 and Wide -5 to 15. At x = 10 the walker is in East and Wide; at
// x = 0 it is in West and Wide. The move therefore gives one exit, one enter and one stay within a
// single step, and the full list of lines fixes their order.
TEST(Triggers, aStepSendsEveryExitFirstThenEntersAndStaysOlderPairsFirstOlderSideFirst) {
    Sandbox s;
    for (auto [name, x, width] :
         {std::tuple{"West", 0.0f, 2.0f}, {"East", 10.0f, 2.0f}, {"Wide", 5.0f, 20.0f}})
        s.Box(name, {x, 1, 0}, {width, 2, 2}, true)->Add<TriggerLog>();
    // Made after the zones, so in each pair the zone is the older side and is told first.
    Object* walker = s.Walker("Walker", {10, 0, 0})->owner();
    walker->Add<TriggerLog>();
    s.world().Step(0.02f);
    EXPECT_EQ(s.Take(), (std::vector<std::string>{"East:Enter:Walker", "Walker:Enter:East",
                                                  "Wide:Enter:Walker", "Walker:Enter:Wide"}));
    // West joined before East, yet East's exit goes first.
    walker->SetPosition({0, 1, 0});
    s.world().Step(0.02f);
    EXPECT_EQ(s.Take(),
              (std::vector<std::string>{"East:Exit:Walker", "Walker:Exit:East", "West:Enter:Walker",
                                        "Walker:Enter:West", "Wide:Stay:Walker", "Walker:Stay:Wide"}));
}

}  // namespace
}  // namespace physicstest
