/*
 * Runs NPCs in small yards built from JSON and checks what they see, whom they turn against, how
 * they patrol, follow, search and shoot, and what their death sets off. A test hands Yard a
 * comma-separated list of objects, looks the NPC up by path, steps the engine and then reads the
 * AI component, its hub or the physics state. NPCs are run for a second or more before they are
 * hit or commanded, and later waits are chosen to end just past, or well short of, the delay under
 * test. Pointers belong to the yard they were looked up in, so they are fetched again after each
 * Yard call.
 */
#include "tests/characters/NpcWorld.h"

namespace chartest {
namespace {

using castaway::AI;

// Calls the sight check directly, once per row, with its inputs set by hand. The NPC stands at the
// origin facing +z, so a positive z is ahead of it: {8, 0, 3} is about 69 degrees off to the side
// and 8.5 m away, and still seen.
TEST_F(NpcTest, sightFollowsRangeAngleWallsLayersAndHiding) {
    struct Case {
        const char* what;
        Vec3 player;
        const char* wallLayer;  // a wall between, on this layer; null for none
        bool trigger;           // the thing between is a trigger sphere
        bool hidden;
        bool invisible;
        bool hitRecently;
        // The last two fields are the expected results. Both are false when the player is out of
        // range, screened or hidden; only an unseen player at the NPC's back sets the second.
        bool sees;
        bool behind;
    };
    const Case cases[] = {
        {"ten metres ahead", {0, 0, 10}, nullptr, false, false, false, false, true, false},
        {"beyond the sight range", {0, 0, 40}, nullptr, false, false, false, false, false, false},
        {"off to the side", {8, 0, 3}, nullptr, false, false, false, false, true, false},
        {"behind", {0, 0, -10}, nullptr, false, false, false, false, false, true},
        {"behind, just hit", {0, 0, -10}, nullptr, false, false, false, true, true, false},
        {"behind a wall of scenery", {0, 0, 10}, "0", false, false, false, false, false, false},
        {"behind a wall off the sight mask", {0, 0, 10}, "5", false, false, false, false, true, false},
        {"past another NPC's sensing sphere", {0, 0, 10}, "13", true, false, false, false, true, false},
        {"while the NPC hides", {0, 0, 10}, nullptr, false, true, false, false, false, false},
        {"while the player is invisible", {0, 0, 10}, nullptr, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string wall;
        // The fragment starts with a comma because it is appended to the NPC's own JSON, and the
        // layer is text because it is spliced in as a bare number. The object sits at z = 5,
        // halfway to a player at z = 10, so the straight line between them passes through it.
        if (c.wallLayer)
            wall = std::string(R"(, {"name": "Wall", "layer": )") + c.wallLayer +
                   R"(, "position": [0, 1, 5], "components": [{"type": ")" +
                   (c.trigger ? R"(SphereCollider", "isTrigger": true, "radius": 2)"
                              : R"(BoxCollider", "size": [6, 4, 0.5])") +
                   "}]}";
        ASSERT_TRUE(Yard(Npc("Guard", {0, 0, 0}, R"("factionNum": 2, "standWatch": true)") + wall));
        RunSeconds(1.2);
        AI* ai = Ai("/Guard");
        ASSERT_NE(ai, nullptr);
        ASSERT_EQ(ai->Mode(), "Watching");
        // With its routines stopped, the NPC cannot turn, move or rewrite the fields set below
        // before the check reads them.
        ai->StopAllRoutines();
        ai->object().SetRotation(engine::Quat::Identity());
        // Told of the player the way a hit tells it; the check itself decides what it sees.
        ai->playerAttacked = true;
        ai->target = player();
        // Engine time is about 1.2 s here, so the first value means a hit 2 s ago and -16 means
        // one more than 17 s ago. Only the recent hit lets the NPC notice a player behind it.
        ai->attackedTime = c.hitRecently ? static_cast<float>(engine.time.time) - 2 : -16;
        ai->hideFromPlayer = c.hidden;
        player()->Get<castaway::Player>()->invisible = c.invisible;
        PutPlayer(c.player);
        ai->attackRangeAmt = ai->attackRange;
        ai->CanSeeTarget();
        EXPECT_EQ(ai->targetVisible, c.sees);
        EXPECT_EQ(ai->playerIsBehind, c.behind);
    }
}

// Three hits of 20 take the NPC from 100 to 80, 60 and 40. The decision uses the hit points held
// before the hit is taken off: the second hit is judged at 80 and changes nothing although it
// leaves 60, and the third is judged at 60 and turns the NPC.
TEST_F(NpcTest, aHostileNpcTurnsOnThePlayerOnlyOnceThePlayerHasTakenAThirdOfItsHitPoints) {
    ASSERT_TRUE(Yard(Npc("Guard", {0, 0, 6}, R"("factionNum": 2, "standWatch": true)")));
    AI* ai = Ai("/Guard");
    // Turned to face the player, so that the empty target below cannot be put down to the NPC
    // looking the other way.
    ai->object().SetRotation(engine::Quat::Euler(0, 180, 0));
    RunSeconds(3);
    EXPECT_EQ(ai->target.get(), nullptr) << "close and in view, but never hurt by the player";
    EXPECT_EQ(ai->Mode(), "Watching");

    HitNpc(*ai, 20);
    HitNpc(*ai, 20);
    EXPECT_EQ(ai->target.get(), nullptr) << "80 of 100 left: the hit does not change the target";
    EXPECT_TRUE(ai->hideFromPlayer) << "every hit sends it into hiding first";
    HitNpc(*ai, 20);
    EXPECT_EQ(ai->target.get(), player()) << "the hit taken at 60 of 100 turns it against the player";
    EXPECT_TRUE(ai->playerAttacked);
    EXPECT_FLOAT_EQ(ai->HitPoints(), 40);
    // Just past the 5 s of hiding. An NPC in hiding does not see its target, so no shot can be
    // expected until this has run out.
    RunSeconds(5.1);
    EXPECT_FALSE(ai->hideFromPlayer) << "hiding ends 5 s after the hits";
    RunSeconds(2);
    EXPECT_LT(Hub(player())->CurrentHealth(), 100) << "then it shoots the player it sees";
    EXPECT_EQ(ai->target.get(), player());
}

TEST_F(NpcTest, friendlyFireAndFactionsDecideWhomAHitTurnsAnNpcAgainst) {
    struct Case {
        const char* what;
        const char* fields;
        bool byNpc;
        // The faction given to the other NPC. It matters only in the rows where that NPC does the
        // hitting.
        int attackerFaction;
        bool turns;
    };
    const Case cases[] = {
        {"a friendly NPC hurt by the player", R"("factionNum": 1, "standWatch": true)", false, 1, true},
        {"one that ignores friendly fire",
         R"("factionNum": 1, "standWatch": true, "ignoreFriendlyFire": true)", false, 1, false},
        {"hurt by an NPC of another faction", R"("factionNum": 1, "standWatch": true)", true, 2, true},
        {"hurt by an NPC of its own faction", R"("factionNum": 1, "standWatch": true)", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Yard(Npc("Villager", {0, 0, 6}, c.fields) + "," +
                         Npc("Other", {20, 0, 6},
                             "\"standWatch\": true, \"factionNum\": " + std::to_string(c.attackerFaction))));
        AI* ai = Ai("/Villager");
        RunSeconds(1.2);
        Object* by = c.byNpc ? At("/Other") : nullptr;
        // A null attacker stands for the player. Three hits are dealt because an NPC may put up
        // with the first ones, as the test above shows for a hostile NPC.
        for (int i = 0; i < 3; ++i) HitNpc(*ai, 20, by);
        Object* expected = c.turns ? (c.byNpc ? At("/Other") : player()) : nullptr;
        EXPECT_EQ(ai->target.get(), expected);
        EXPECT_EQ(ai->damaged, c.turns);
    }
}

// The order of visits shows that the route reverses at its ends, without repeating the end
// waypoint: after C comes B, not A. With patrolOnce the NPC stops at C instead, changes to
// watching and takes that place as its post.
TEST_F(NpcTest, aPatrolOverThreeWaypointsGoesBackAndForthAndPatrolOnceEndsOnTheLast) {
    const std::string route = R"({"name": "Route", "components": [{"type": "WaypointGroup"}], "children": [
        {"name": "A", "position": [0, 0, 4]}, {"name": "B", "position": [6, 0, 4]}, {"name": "C", "position": [6, 0, 10]}]})";
    ASSERT_TRUE(Yard(route + "," + Npc("Guard", {0, 0, -3}, R"("waypointGroup": "/Route", "walkSpeed": 4)")));
    AI* ai = Ai("/Guard");
    std::vector<std::string> visits;
    // Notes the current waypoint only when it changes and stops at the seventh. The limit is 25 s
    // of frames at 60 a second; the way is about 37 m at 4 m/s, a little over 9 s, so a stuck NPC
    // ends the loop instead of hanging the test.
    for (int frame = 0; frame < 60 * 25 && visits.size() < 7; ++frame) {
        engine.Step();
        // The question mark would show up in the list if the NPC were ever without a waypoint,
        // even on the first frame.
        std::string now = ai->currentWaypoint() ? ai->currentWaypoint()->name : "?";
        if (visits.empty() || visits.back() != now) visits.push_back(now);
    }
    EXPECT_EQ(visits, (std::vector<std::string>{"A", "B", "C", "B", "A", "B", "C"}));
    EXPECT_EQ(ai->Mode(), "Patrolling");

    ASSERT_TRUE(
        Yard(route + "," +
             Npc("Guard", {0, 0, 4}, R"("waypointGroup": "/Route", "walkSpeed": 4, "patrolOnce": true)")));
    ai = Ai("/Guard");
    // From A to C is 12 m, about 3 s at this speed, so the wait leaves ample time to arrive and
    // settle.
    RunSeconds(12);
    EXPECT_EQ(ai->Mode(), "Watching");
    ExpectNear(ai->postPosition(), At("/Route/C")->Position());
    EXPECT_LT(Vec3::Distance(ai->object().Position(), At("/Route/C")->Position()), 2.6f);
}

TEST_F(NpcTest, aWatchingNpcWalksBackToItsPost) {
    ASSERT_TRUE(Yard(Npc("Guard", {10, 0, 10}, R"("standWatch": true, "walkSpeed": 3)")));
    AI* ai = Ai("/Guard");
    RunSeconds(1);
    // The post is read back from the NPC before the warp, so the test compares with the place the
    // NPC itself remembers.
    const Vec3 post = ai->postPosition();
    // Puts it 8 m from its post. At 3 m/s the walk back takes under 3 s of the 6 s that follow.
    ai->agent->Warp({18, 0, 10});
    RunSeconds(6);
    EXPECT_LT(Vec3::Distance(ai->object().Position(), post), ai->pickNextDestDist + 0.1f);
    EXPECT_EQ(ai->speedAmount(), 0) << "back at its post it stands";
}

TEST_F(NpcTest, anNpcNeverPushesThePlayerButAZoneItCarriesStillFeelsHim) {
    ASSERT_TRUE(Yard(Npc("Mechanic", {0, 0, 6}, R"("standWatch": true)",
                         R"(, {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]})")));
    RunSeconds(1.2);
    Object* npc = At("/Mechanic");
    auto* body = player()->Get<physics::CharacterController>();
    engine::Collider* capsule = nullptr;
    engine::Collider* zone = nullptr;
    // Sorts the colliders on the NPC's root by trigger flag. The head's collider sits on a child
    // object, so it is not in this list and is checked separately below.
    for (auto* c : npc->GetAll<engine::Collider>()) (c->isTrigger ? zone : capsule) = c;
    ASSERT_TRUE(capsule && zone && body);
    EXPECT_TRUE(physics::GetIgnoreCollision(*capsule, *body));
    EXPECT_TRUE(physics::GetIgnoreCollision(*npc->FindChild("Head")->Get<engine::Collider>(), *body));
    // Ignoring this pair as well would stop the zone from noticing the player.
    EXPECT_FALSE(physics::GetIgnoreCollision(*zone, *body));
}

TEST_F(NpcTest, followingRunsFarWalksNearAndStopsBesideThePlayer) {
    ASSERT_TRUE(
        Yard(Npc("Mechanic", {0, 0, 3}, R"("standWatch": true, "followPlayer": true, "walkSpeed": 1.5)")));
    AI* ai = Ai("/Mechanic");
    // The player is 17 m away, well over the 5 m beyond which the NPC runs; after one second it
    // still has most of that to cover.
    PutPlayer({0, 0, 20});
    RunSeconds(1);
    EXPECT_FLOAT_EQ(ai->speedAmount(), ai->runSpeed) << "more than 5 m away it runs";
    RunSeconds(8);
    EXPECT_LT(Vec3::Distance(ai->object().Position(), player()->Position()), 2.6f);
    EXPECT_EQ(ai->speedAmount(), 0) << "within 2.5 m it stops";
}

// Two time rules work on the same command: one too soon after a toggle does not toggle again, yet
// it still counts towards the joke as long as the gap stays under 0.5 s.
TEST_F(NpcTest, rapidUseCommandsToggleFollowingOnceAndTheThirtyFourthTellsAJoke) {
    ASSERT_TRUE(Yard(Npc("Mechanic", {0, 0, 3}, R"("standWatch": true, "followOnUse": true,
        "followFx1": "follow-a", "followFx2": "follow-b", "stayFx1": "stay-a", "stayFx2": "stay-b",
        "jokeFx": {"name": "joke", "length": 2})")));
    AI* ai = Ai("/Mechanic");
    RunSeconds(1);
    auto jokes = [&] {
        int n = 0;
        for (auto& p : ai->vocalFx->played()) n += p.clip == "joke";
        return n;
    };
    // Four commands 0.1 s apart: the first toggles, the others come too soon after it.
    for (int i = 0; i < 4; ++i) {
        ai->CommandNPC();
        engine.RunFrames(6);
    }
    EXPECT_TRUE(ai->followPlayer);
    EXPECT_EQ(ai->vocalFx->PlayCount(), 1) << "one line for the one toggle";
    // The chain goes on, still 0.1 s apart: the 34th command tells the joke and restarts the count.
    for (int i = 4; i < 33; ++i) {
        ai->CommandNPC();
        engine.RunFrames(6);
    }
    EXPECT_EQ(jokes(), 0);
    EXPECT_EQ(ai->jokeCounter(), 33);
    ai->CommandNPC();
    EXPECT_EQ(jokes(), 1);
    EXPECT_EQ(ai->jokeCounter(), 0);
    engine.RunFrames(6);
    ai->CommandNPC();
    EXPECT_EQ(ai->jokeCounter(), 1);
    RunSeconds(0.6);
    ai->CommandNPC();
    EXPECT_EQ(ai->jokeCounter(), 0) << "a pause of 0.5 s or more resets the count";
}

// Each row checks both ends of a shot: that the hunter fired, and that the player lost health
// exactly when it should have.
TEST_F(NpcTest, aHunterShootsOnlyWithinShootRangeAndWithAClearLine) {
    struct Case {
        const char* what;
        float distance;
        bool wall;
        bool shoots;
    };
    const Case cases[] = {
        {"within range, in the open", 10, false, true},
        {"beyond shootRange", 25, false, false},
        {"within range behind a wall", 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string wall =
            c.wall
                ? R"(, {"name": "Wall", "position": [0, 1.5, 5], "components": [{"type": "BoxCollider", "size": [20, 3, 0.5]}]})"
                : "";
        // The tiny speeds pin the hunter in place. At normal speed it would close the 25 m or walk
        // round the wall, and the distance under test would no longer hold.
        ASSERT_TRUE(Yard(Npc("Hunter", {0, 0, c.distance},
                             R"("standWatch": true, "runSpeed": 0.001, "walkSpeed": 0.001)") +
                         wall));
        AI* ai = Ai("/Hunter");
        ai->object().SetRotation(engine::Quat::Euler(0, 180, 0));
        RunSeconds(1.2);
        ai->huntPlayer = true;
        RunSeconds(5);
        const bool shot = ai->NPCAttackComponent->shotsFired() > 0;
        EXPECT_EQ(shot, c.shoots);
        EXPECT_EQ(Hub(player())->CurrentHealth() < 100, c.shoots);
        if (c.shoots) {
            // The loss must be a whole number of hits, so a remainder after dividing by 20 would
            // mean a different damage per hit.
            EXPECT_FLOAT_EQ(std::fmod(100 - Hub(player())->CurrentHealth(), 20.0f), 0.0f) << "20 a hit";
        }
    }
}

TEST_F(NpcTest, anNpcThatLosesSightSearchesForSixSecondsThenGivesUp) {
    // A shootRange of 2 keeps the guard from shooting at 10 m. The wall is 100 m wide, so it
    // cannot be rounded in the few seconds of the search.
    ASSERT_TRUE(Yard(
        Npc("Guard", {0, 0, 10}, R"("factionNum": 2, "standWatch": true, "shootRange": 2)") +
        R"(, {"name": "Wall", "position": [0, 1.5, -4], "components": [{"type": "BoxCollider", "size": [100, 3, 0.5]}]})"));
    AI* ai = Ai("/Guard");
    ai->object().SetRotation(engine::Quat::Euler(0, 180, 0));
    RunSeconds(1.2);
    for (int i = 0; i < 3; ++i) HitNpc(*ai, 20);
    // Each hit sends the NPC into hiding, and a hiding NPC sees nothing. Clearing the flag saves
    // waiting out the 5 s.
    ai->hideFromPlayer = false;
    RunSeconds(2);  // sight is still for a second after the restart a hit causes
    EXPECT_EQ(ai->target.get(), player());
    EXPECT_TRUE(ai->SeesPlayer());
    // Behind the wall, out of its sight.
    PutPlayer({0, 0, -12});
    RunSeconds(3);
    EXPECT_EQ(ai->target.get(), player()) << "still searching";
    EXPECT_FLOAT_EQ(ai->speedAmount(), ai->runSpeed);
    // Together with the 3 s above this makes 8 s out of sight, past the 6 s limit, while the first
    // check at 3 s is well inside it.
    RunSeconds(5);
    EXPECT_EQ(ai->target.get(), nullptr) << "6 s after it last saw the player";
}

// The same 10 points cost 20 from the player on the head (100 to 80), 10 from an NPC on the head
// (80 to 70) and 10 from the player on the body (70 to 60).
TEST_F(NpcTest, aHeadBoxDoublesThePlayersHitsButNotAnNpcs) {
    ASSERT_TRUE(Yard(Npc("Guard", {0, 0, 10}, R"("standWatch": true)") + "," +
                     Npc("Other", {5, 0, 10}, R"("standWatch": true)")));
    AI* ai = Ai("/Guard");
    RunSeconds(1.2);
    HitNpc(*ai, 10, nullptr, "Head");
    EXPECT_FLOAT_EQ(ai->HitPoints(), 80);
    HitNpc(*ai, 10, At("/Other"), "Head");
    EXPECT_FLOAT_EQ(ai->HitPoints(), 70);
    HitNpc(*ai, 10);
    EXPECT_FLOAT_EQ(ai->HitPoints(), 60) << "a body hit without a part";
    EXPECT_FLOAT_EQ(Hub(&ai->object())->CurrentHealth(), 60) << "the hub's health follows";
}

TEST_F(NpcTest, aKilledNpcLeavesItsWaveControllerAndTellsTheFramework) {
    ASSERT_TRUE(
        Yard(R"({"name": "Wave", "components": [{"type": "WaveController", "enemy": ["/Wave/Hunter"]}],
        "children": [)" +
             Npc("Hunter", {0, 0, 10}, R"("standWatch": true)", "", "/Wave") + "]}"));
    AI* ai = Ai("/Wave/Hunter");
    auto* wave = At("/Wave")->Get<castaway::WaveController>();
    int deathMessages = 0;
    const engine::Connection listening = Hub(&ai->object())->Death.Connect([&] { ++deathMessages; });
    RunSeconds(1.2);
    // More than the NPC's 100 hit points, so one hit kills. The wave's count and the death message
    // are checked before another frame runs, so both must happen within the hit itself.
    HitNpc(*ai, 150);
    EXPECT_EQ(wave->EnemyCount(), 0);
    EXPECT_EQ(deathMessages, 1) << "announced once, on its hub";
    EXPECT_FALSE(Hub(&ai->object())->ChangeHealth.Try(survival::HealthEventData(-5)))
        << "the dead take no more";
    // The body is removed in this step, so the AI pointer and its hub may be used only before it.
    engine.Step();
    EXPECT_EQ(At("/Wave/Hunter"), nullptr) << "without a ragdoll the body goes";
}

}  // namespace
}  // namespace chartest
