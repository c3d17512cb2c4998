/*
 * Tests creatures driven by an AIBrain, a deer and a chaser, together with the groups that spawn
 * them and the manager that switches objects by distance. The fixture writes the deer and its meat
 * as prefab files, and the same deer JSON is also placed straight into yards. Tests move the
 * player, run the engine for a chosen time and read which action is current, what the Model
 * child's animator was told and which objects remain. Distances and waits are picked against the
 * numbers in the JSON, so a changed radius, speed or delay there needs the tests' positions and
 * times changed too.
 */
#include "characters/AIDistanceManager.h"
#include "characters/AIGroup.h"
#include "characters/Chase.h"
#include "platform/npckit/CharacterAnimator.h"
#include "platform/npckit/VoiceSource.h"
#include "platform/survival/AIBrain.h"
#include "platform/survival/CreatureActions.h"
#include "platform/survival/CreatureDeath.h"
#include "platform/survival/DayNight.h"
#include "tests/characters/NpcWorld.h"

namespace chartest {
namespace {

// Creatures of the brain: a deer that wanders, flees and leaves meat, and a chaser.
class CreatureTest : public NpcTest {
protected:
    // The file names are what other JSON refers to: the deer drops "meat" on death and the groups
    // list "deer". Both files must exist before a yard that uses them runs.
    CreatureTest() {
        content.Write("prefabs/meat.json", R"({"name": "Meat", "components": [{"type": "BoxCollider"}]})");
        content.Write("prefabs/deer.json", Deer("Deer"));
    }

    // Builds one deer as JSON, for the prefab file and for yards alike. It sees 12 m all round, so
    // only distance decides whether it notices the player, and it has 40 health, far less than the
    // killing hit of 150.
    static std::string Deer(const std::string& name, Vec3 at = {}) {
        auto n = [](float v) { return std::to_string(v); };
        return R"({"name": ")" + name + R"(", "layer": 13, "position": [)" + n(at.x) + "," + n(at.y) + "," +
               n(at.z) +
               R"(], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "CapsuleCollider", "height": 1.2, "radius": 0.4, "center": [0, 0.6, 0]},
            {"type": "NavAgent", "radius": 0.4, "height": 1.2},
            {"type": "EntityEventHandler"}, {"type": "EntityVitals", "m_MaxHealth": 40},
            {"type": "EntityDetection", "m_ViewRadius": 12, "m_ViewAngle": 360, "m_EyeHeight": 1},
            {"type": "CreatureMovement", "m_WalkSpeed": 1, "m_RunSpeed": 6},
            {"type": "WanderAction", "m_Radius": 3},
            {"type": "FleeAction", "m_Distance": 12, "m_SafeDistance": 16},
            {"type": "AIAnimator"},
            {"type": "CreatureDeath", "m_DropOnDeath": "meat", "m_DestroyDelay": 2},
            {"type": "AIBrain"}],
          "children": [{"name": "Model", "components": [{"type": "CharacterAnimator"}]}]})";
    }
    // The path must name a living creature with a brain, as the lookup is used without a check.
    survival::AIBrain* Brain(const char* path) { return At(path)->Get<survival::AIBrain>(); }
    // A hit from the player through the creature's hub.
    void HitHub(Object* creature, float damage) {
        // Damage is a negative change of health. Naming the player's hub as the source gives the
        // deer an attacker to run from.
        survival::HealthEventData data(-damage);
        data.Damager = Hub(player());
        Hub(creature)->ChangeHealth.Try(data);
    }
};

TEST_F(CreatureTest, aDeerWandersUntilItSeesThePlayerThenRunsAwayAndWhenHurtRunsFromItsAttacker) {
    ASSERT_TRUE(Yard(Deer("Deer", {0, 0, 25})));
    RunSeconds(2);
    EXPECT_EQ(Brain("/Deer")->CurrentActionName(), "WanderAction")
        << "the player is 25 m off, out of its view";
    // Brings the player to about 9 m, inside the 12 m view. Wandering shifts the deer by a few
    // metres at most, and in the 2 s before this it could not have come near that range.
    PutPlayer({0, 0, 16});
    RunSeconds(0.5);
    EXPECT_EQ(Brain("/Deer")->CurrentActionName(), "FleeAction");
    EXPECT_TRUE(At("/Deer/Model")->Get<npckit::CharacterAnimator>()->GetBool("Run"));
    RunSeconds(2);
    EXPECT_GT(Vec3::Distance(At("/Deer")->Position(), player()->Position()), 14.0f) << "it ran";

    // Far from it again, it calms down; a hit from out of view sends it running again.
    PutPlayer({0, 0, -30});
    RunSeconds(3);
    EXPECT_EQ(Brain("/Deer")->CurrentActionName(), "WanderAction");
    // The player is far outside the view here, so it can only be the hit that starts the flight.
    HitHub(At("/Deer"), 10);
    RunSeconds(0.2);
    EXPECT_EQ(Brain("/Deer")->CurrentActionName(), "FleeAction");
    auto* model = At("/Deer/Model")->Get<npckit::CharacterAnimator>();
    EXPECT_EQ(model->TriggerCount("Get Hit"), 1);
    // The weight is 10 / 100, not 10 out of the deer's own 40, which would give 0.25.
    EXPECT_FLOAT_EQ(model->GetLayerWeight(1), 0.1f) << "the hit's loss over 100";
}

TEST_F(CreatureTest, aKilledDeerSendsItsDeathLeavesMeatAndGoes) {
    ASSERT_TRUE(Yard(Deer("Deer", {0, 0, 25})));
    int deaths = 0;
    const engine::Connection listening = Hub(At("/Deer"))->Death.Connect([&] { ++deaths; });
    RunSeconds(1);
    // No frame runs between this hit and the checks after it, so the message, the meat and the
    // switched-off brain must all come from the hit itself.
    HitHub(At("/Deer"), 150);
    EXPECT_EQ(deaths, 1) << "announced once, on its hub";
    EXPECT_NE(engine.Find("Meat(Clone)"), nullptr) << "raw meat where it fell";
    EXPECT_FALSE(Brain("/Deer")->isOnAndEnabled());
    // Just past the deer's m_DestroyDelay of 2 s, after which the body is removed.
    RunSeconds(2.1);
    EXPECT_EQ(At("/Deer"), nullptr);
}

// The chaser is run twice, from 20 m and from 3 m. The opening scream belongs only to a chase that
// starts from afar.
TEST_F(CreatureTest, aChaserRunsAtWhatItSeesAndScreamsOnlyWhenItStartsFromAfar) {
    const std::string chaser = R"({"name": "Cannibal", "layer": 13, "position": [0, 0, 20], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "NavAgent", "radius": 0.4, "stoppingDistance": 1},
        {"type": "EntityEventHandler"}, {"type": "EntityVitals"},
        {"type": "EntityDetection", "m_ViewRadius": 30, "m_ViewAngle": 360},
        {"type": "CreatureMovement", "m_RunSpeed": 5},
        {"type": "VoiceSource"},
        {"type": "Chase", "m_InitialScreamAudio": ["scream-a", "scream-b"], "m_ScreamingAudio": ["howl"]},
        {"type": "AIBrain"}],
      "children": [{"name": "Model", "components": [{"type": "CharacterAnimator"}]}]})";
    ASSERT_TRUE(Yard(chaser));
    RunSeconds(0.5);
    auto* chase = At("/Cannibal")->Get<castaway::Chase>();
    EXPECT_EQ(chase->target(), player());
    auto* voice = At("/Cannibal")->Get<npckit::VoiceSource>();
    ASSERT_GE(voice->PlayCount(), 1);
    // Either clip will do, as the test does not fix which of the two opening screams is picked.
    EXPECT_TRUE(voice->played().front().clip == "scream-a" || voice->played().front().clip == "scream-b");
    // With the half second above, 4.5 s at 5 m/s covers 22.5 m, enough for the 20 m less the
    // stopping distance of 1.
    RunSeconds(4);
    EXPECT_LT(Vec3::Distance(At("/Cannibal")->Position(), player()->Position()), 2.5f)
        << "it ran to the player";

    // Starting the chase within 3.5 m: no opening scream.
    ASSERT_TRUE(Yard(chaser));
    // Warped before the run below, so the chase starts from 3 m, inside the 3.5 m limit.
    At("/Cannibal")->Get<navigation::NavAgent>()->Warp({0, 0, 3});
    RunSeconds(0.3);
    voice = At("/Cannibal")->Get<npckit::VoiceSource>();
    // rfind from position 0 returns 0 only when the name begins with "scream", so a "howl" is
    // still allowed.
    for (auto& p : voice->played()) EXPECT_NE(p.clip.rfind("scream", 0), 0u) << p.clip;
}

TEST_F(CreatureTest, aNightGroupSpawnsOnlyAtNightAndItsCreaturesVanishAtDawn) {
    survival::DayState now = survival::DayState::Day;
    // The day state is read through this function, which refers to the local variable, so
    // assigning to it later is enough to bring night or dawn.
    survival::DayNight::Of(engine).state = [&now] { return now; };
    // Mode 0 spawns at night only and mode 2 at any hour. The all-day herd is full after one step,
    // while the night herd refills one by one.
    const std::string groups = R"({"name": "Night Herd", "position": [0, 0, 30],
        "components": [{"type": "AIGroup", "m_Prefabs": ["deer"], "m_MaxCount": 3, "m_SpawnMode": 0, "m_SpawnInterval": 5}]},
      {"name": "Herd", "position": [20, 0, 30],
        "components": [{"type": "AIGroup", "m_Prefabs": ["deer"], "m_MaxCount": 2, "m_SpawnMode": 2, "m_SpawnInterval": 5}]},
      {"name": "Far Herd", "position": [0, 40, 30],
        "components": [{"type": "AIGroup", "m_Prefabs": ["deer"], "m_MaxCount": 1, "m_SpawnMode": 2}]})";
    ASSERT_TRUE(Yard(groups));
    engine.Step();
    auto* night = At("/Night Herd")->Get<castaway::AIGroup>();
    auto* herd = At("/Herd")->Get<castaway::AIGroup>();
    EXPECT_EQ(night->AliveCount(), 0) << "nothing by day";
    EXPECT_EQ(herd->AliveCount(), 2);
    EXPECT_NEAR(At("/Far Herd")->Get<castaway::AIGroup>()->m_SpawnPoints[0].y, 40, 1e-3f)
        << "a spawn point more than 10 units from the mesh stays as drawn";

    // Night falls; the player looks towards the group, so it does not refill yet.
    now = survival::DayState::Night;
    player()->SetRotation(engine::Quat::Identity());
    RunSeconds(6);
    EXPECT_EQ(night->AliveCount(), 0) << "it refills only while the player looks away";
    // The 5 s interval has already passed while the player was looking, so turning away brings the
    // first member within a second; the next one needs another interval.
    player()->SetRotation(engine::Quat::Euler(0, 180, 0));
    RunSeconds(1);
    EXPECT_EQ(night->AliveCount(), 1) << "one member per interval";
    RunSeconds(5);
    EXPECT_EQ(night->AliveCount(), 2);
    now = survival::DayState::Day;
    RunSeconds(0.1);
    EXPECT_EQ(night->AliveCount(), 0);
    // Members are children of their group, so an empty child list shows that the creatures
    // themselves are gone, not just the count.
    EXPECT_EQ(At("/Night Herd")->childCount(), 0) << "its creatures vanish at dawn";
    EXPECT_EQ(herd->AliveCount(), 2) << "an all-day group keeps its own";
}

// The child goes on within 10 m and off only beyond 12 m. At 11 m it therefore keeps the state it
// had, which stops it flickering when the player lingers near the limit. The distance is taken to
// the child at z = 20, not to the Camp object.
TEST_F(CreatureTest, aDistanceManagerSwitchesItsChildWithABandAgainstFlicker) {
    ASSERT_TRUE(Yard(R"({"name": "Camp", "components": [{"type": "AIDistanceManager", "distance": 10}],
        "children": [{"name": "Sleepers", "position": [0, 0, 20]}]})"));
    RunSeconds(1.5);
    // The player is still 20 m from the child, so it has been switched off.
    EXPECT_FALSE(At("/Camp/Sleepers")->isOn());
    PutPlayer({0, 0, 11});  // 9 m off
    RunSeconds(1.1);
    EXPECT_TRUE(At("/Camp/Sleepers")->isOn());
    PutPlayer({0, 0, 9});  // 11 m off: within the 2 m band
    RunSeconds(1.1);
    EXPECT_TRUE(At("/Camp/Sleepers")->isOn());
    PutPlayer({0, 0, 7});  // 13 m off
    RunSeconds(1.1);
    EXPECT_FALSE(At("/Camp/Sleepers")->isOn());
}

}  // namespace
}  // namespace chartest
