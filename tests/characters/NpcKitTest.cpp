/*
 * Loads a small yard with a player at the origin, then checks how guards are spawned, copied,
 * killed and made to attack. The tests find objects by path or name, set AI and weapon fields
 * directly, and send damage with HitNpc through the NPC's event handler. Deaths and shots are read
 * after the engine has stepped. Where shots are counted, the AI's routines are stopped first, so
 * that the count belongs to the test's own Fire call.
 */
#include "platform/physics/SphereCollider.h"
#include "tests/characters/NpcWorld.h"

namespace chartest {
namespace {

using castaway::AI;

TEST_F(NpcTest, aSpawnerMakesPatrollingNpcsUpToItsLimitAndForgetsTheDead) {
    content.Write("prefabs/guard.json", Npc("Guard", {}, R"("walkOnPatrol": true, "standWatch": true)"));
    ASSERT_TRUE(Yard(R"({"name": "Route", "components": [{"type": "WaypointGroup"}], "children": [
        {"name": "A", "position": [10, 0, 10]}, {"name": "B", "position": [16, 0, 10]}]},
      {"name": "Gate", "position": [10, 0, 4], "components": [
        {"type": "NPCSpawner", "npcPrefab": "guard", "waypointGroup": "/Route", "maxNpcs": 2}]})"));
    // The spawner makes its first guard within this step, without a call to Spawn.
    engine.Step();
    auto* spawner = At("/Gate")->Get<npckit::NPCSpawner>();
    ASSERT_EQ(spawner->LiveCount(), 1);
    AI* ai = engine.Find("Guard(Clone)")->Get<AI>();
    EXPECT_TRUE(ai->spawned);
    EXPECT_EQ(ai->NPCSpawnerComponent.get(), spawner);
    EXPECT_FALSE(ai->standWatch) << "the spawner clears the prefab's watch";
    EXPECT_EQ(ai->Mode(), "Patrolling");
    EXPECT_FALSE(ai->walkOnPatrol) << "the first leg is run";
    RunSeconds(3);
    EXPECT_TRUE(ai->walkOnPatrol) << "a spawned NPC walks once it reached a waypoint";

    EXPECT_NE(spawner->Spawn(), nullptr);
    EXPECT_EQ(spawner->Spawn(), nullptr) << "two at most";
    // 200 is more than the guard's 100 hit points, so it dies. After the step the live count falls
    // from 2 to 1, which leaves room under maxNpcs for one more.
    HitNpc(*ai, 200);
    engine.Step();
    EXPECT_EQ(spawner->LiveCount(), 1);
    EXPECT_NE(spawner->Spawn(), nullptr);
}

TEST_F(NpcTest, aCopyOfALiveNpcTakesItsOwnHitsAndFiresAtItsOwnTarget) {
    ASSERT_TRUE(Yard(Npc("Guard", {0, 0, 10}, R"("standWatch": true)")));
    RunSeconds(1.2);
    AI* original = Ai("/Guard");
    Object* copy = engine.Clone(original->object(), Vec3{6, 0, 10}, engine::Quat::Identity());
    ASSERT_NE(copy, nullptr);
    AI* twin = copy->Get<AI>();
    engine.Step();
    // The hit goes to the twin's own event handler: 100 - 30 leaves the twin 70.
    HitNpc(*twin, 30);
    EXPECT_FLOAT_EQ(twin->HitPoints(), 70);
    EXPECT_FLOAT_EQ(original->HitPoints(), 100) << "the original hears nothing of its copy's hits";
    EXPECT_TRUE(twin->hideFromPlayer);
    EXPECT_FALSE(original->hideFromPlayer);

    auto* weapon = copy->Get<npckit::NPCAttack>();
    // The routines stop here so that the one shot counted below is the one Fire makes. Target and
    // aim point are then set by hand.
    twin->StopAllRoutines();
    twin->target = player();
    twin->lastVisibleTargetPosition = player()->Position() + Vec3{0, 0.45f, 0};
    weapon->Fire();
    RunSeconds(0.5);
    EXPECT_EQ(weapon->shotsFired(), 1) << "the copy's weapon aims with the copy";
    EXPECT_LT(Hub(player())->CurrentHealth(), 100);
}

TEST_F(NpcTest, anNpcWithARagdollGoesLimpAndStaysWhereItFell) {
    ASSERT_TRUE(Yard(Npc("Guard", {0, 0, 10}, R"("standWatch": true)")));
    Object* npc = At("/Guard");
    for (const char* limb : {"Arm", "Leg"}) {
        Object* o = engine.CreateObject(limb, npc);
        o->localPosition = {0, 1, 0};
        o->Add<physics::SphereCollider>()->radius = 0.1f;
        auto* rb = o->Add<physics::Rigidbody>();
        // The limbs start kinematic, so finding them non-kinematic after death shows that the
        // ragdoll let them go.
        rb->isKinematic = true;
        npc->Get<npckit::CharacterDamage>()->bodies.emplace_back(rb);
    }
    AI* ai = Ai("/Guard");
    RunSeconds(1.2);
    HitNpc(*ai, 150);
    engine.Step();
    auto* damage = npc->Get<npckit::CharacterDamage>();
    EXPECT_TRUE(damage->ragdollActive());
    EXPECT_EQ(At("/Guard"), npc) << "a ragdoll lies where it fell";
    for (auto& b : damage->bodies) EXPECT_FALSE(b->isKinematic);
    EXPECT_EQ(ai->Mode(), "Dead");
}

TEST_F(NpcTest, aBurstFiresItsShotsApartAndAMeleeStrikeReachesOnlyItsRange) {
    struct Case {
        const char* what;
        const char* attack;
        float distance;
        int shots;
        // What the player has left of 100 once the attack is over.
        float health;
        const char* more = "";  // further components of the NPC
    };
    // The monster's blow: no damage of the weapon's own, the strike's action hurts.
    const char* blow =
        R"("melee": true, "meleeRange": 2, "playerDamage": 0,
           "onPlayerHit": [{"target": "/Guard", "component": "DemagePlayer", "op": "HitPlayer"}])";
    // Three shots of 20 take the player from 100 to 40, and one strike within reach leaves 80. A
    // strike out of reach still counts as a shot but leaves 100. The blow has playerDamage 0, so
    // its 20 comes from the onPlayerHit action.
    const Case cases[] = {
        {"a burst of three", R"("burstShots": 3, "fireRate": 0.1)", 8, 3, 40},
        {"a strike within reach", R"("melee": true, "meleeRange": 2)", 1.5f, 1, 80},
        {"a strike out of reach", R"("melee": true, "meleeRange": 2)", 4, 1, 100},
        {"a blow within reach", blow, 1.5f, 1, 80, R"(, {"type": "DemagePlayer"})"},
        {"a blow out of reach", blow, 4, 1, 100, R"(, {"type": "DemagePlayer"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh yard each round gives the player 100 health again.
        ASSERT_TRUE(Yard(Npc("Guard", {0, 0, c.distance}, R"("standWatch": true)",
                             std::string(R"(, {"type": "NPCAttack", )") + c.attack + "}" + c.more)));
        Object* npc = At("/Guard");
        // The second weapon is the one under test; the first leaves.
        auto weapons = npc->GetAll<npckit::NPCAttack>();
        ASSERT_EQ(weapons.size(), 2u);
        engine.Destroy(weapons[0]);
        // The first weapon has to be gone before Activate picks one, or the wrong weapon would be
        // tested.
        engine.Step();
        AI* ai = Ai("/Guard");
        ai->Activate();  // takes up the weapon that is left
        ai->StopAllRoutines();
        ASSERT_EQ(ai->NPCAttackComponent.get(), weapons[1]);
        ai->target = player();
        ai->playerAttacked = true;
        ai->lastVisibleTargetPosition = player()->Position() + Vec3{0, 0.45f, 0};
        weapons[1]->Fire();
        // Half a second leaves time for the burst's three shots.
        RunSeconds(0.5);
        EXPECT_EQ(weapons[1]->shotsFired(), c.shots);
        EXPECT_FLOAT_EQ(Hub(player())->CurrentHealth(), c.health);
    }
}

}  // namespace
}  // namespace chartest
