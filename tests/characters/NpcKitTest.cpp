/*
 * Runs armed NPCs through spawning, patrol, death and attacks in the yard scene. Components are
 * partly set up from JSON and partly wired by hand, then the engine advances and the test reads
 * counts, modes and the player's health. Hits and deaths are followed by a frame before their
 * effects on the spawner or the body are read.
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
    engine.Step();
    // The first guard came from the spawner itself during the step above, so one more call to
    // Spawn reaches the limit of 2 and the next returns null.
    auto* spawner = At("/Gate")->Get<npckit::NPCSpawner>();
    ASSERT_EQ(spawner->LiveCount(), 1);
    // Looked up while there is a single clone, so the name cannot match the wrong guard.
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
    HitNpc(*ai, 200);
    engine.Step();
    // The dead guard no longer counts towards the limit, which frees a place for the next Spawn.
    EXPECT_EQ(spawner->LiveCount(), 1);
    EXPECT_NE(spawner->Spawn(), nullptr);
}

TEST_F(NpcTest, anNpcWithARagdollGoesLimpAndStaysWhereItFell) {
    ASSERT_TRUE(Yard(Npc("Guard", {0, 0, 10}, R"("standWatch": true)")));
    Object* npc = At("/Guard");
    for (const char* limb : {"Arm", "Leg"}) {
        Object* o = engine.CreateObject(limb, npc);
        o->localPosition = {0, 1, 0};
        o->Add<physics::SphereCollider>()->radius = 0.1f;
        auto* rb = o->Add<physics::Rigidbody>();
        // Limbs start kinematic, so physics does not move them while the NPC lives. Death must
        // clear the flag on each body registered here, which is what the loop below checks.
        rb->isKinematic = true;
        npc->Get<npckit::CharacterDamage>()->bodies.emplace_back(rb);
    }
    AI* ai = Ai("/Guard");
    RunSeconds(1.2);
    HitNpc(*ai, 150);
    engine.Step();
    auto* damage = npc->Get<npckit::CharacterDamage>();
    EXPECT_TRUE(damage->ragdollActive());
    // Compares the pointer, so the original object must still be there, not a replacement at the
    // same path.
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
        float health;
    };
    // Each hit takes 20 from a starting health of 100: three shots leave 40 and one strike leaves
    // 80. The last strike still counts as a shot, but at 4 m it exceeds the reach of 2 and costs
    // nothing.
    const Case cases[] = {
        {"a burst of three", R"("burstShots": 3, "fireRate": 0.1)", 8, 3, 40},
        {"a strike within reach", R"("melee": true, "meleeRange": 2)", 1.5f, 1, 80},
        {"a strike out of reach", R"("melee": true, "meleeRange": 2)", 4, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading the yard anew for each row also brings the player back to full health; the last
        // row's expected 100 depends on it.
        ASSERT_TRUE(Yard(Npc("Guard", {0, 0, c.distance}, R"("standWatch": true)",
                             std::string(R"(, {"type": "NPCAttack", )") + c.attack + "}")));
        Object* npc = At("/Guard");
        // The second weapon is the one under test; the first leaves.
        auto weapons = npc->GetAll<npckit::NPCAttack>();
        ASSERT_EQ(weapons.size(), 2u);
        engine.Destroy(weapons[0]);
        engine.Step();
        AI* ai = Ai("/Guard");
        // Stops the AI's own routines, so the shots counted below come from the single Fire call.
        // The target and aim point those routines might have supplied are then set by hand.
        ai->StopAllRoutines();
        ai->NPCAttackComponent = weapons[1];
        weapons[1]->aim = ai;
        ai->target = player();
        ai->playerAttacked = true;
        ai->lastVisibleTargetPosition = player()->Position() + Vec3{0, 0.45f, 0};
        weapons[1]->Fire();
        // Three shots 0.1 seconds apart need about 0.2 seconds, so half a second covers the whole
        // burst.
        RunSeconds(0.5);
        EXPECT_EQ(weapons[1]->shotsFired(), c.shots);
        EXPECT_FLOAT_EQ(Hub(player())->CurrentHealth(), c.health);
    }
}

}  // namespace
}  // namespace chartest
