/*
 * Walks agents over meshes built from small triangle soups inside a real engine and checks where
 * they end up, what path state they report and whether they hold still. The fixture tests build
 * the mesh first and then put agents down, so that an agent finds ground to join as soon as it is
 * created. A destination yields a path at once, but the walk happens in the engine's steps, so the
 * tests alternate between giving orders, running frames and looking. The last test leaves the
 * fixture aside and runs one scripted walk in two separate engines to compare them.
 */
#include <algorithm>

#include "tests/navigation/NavFixture.h"

namespace navtest {
namespace {

using AgentTest = NavTest;

// Counts lines, not occurrences: a line that holds the text twice counts once. It sees what the
// log has captured, which the fixture's constructor switches on before a test body runs.
int Lines(const engine::Log& log, const std::string& text) {
    return static_cast<int>(
        std::count_if(log.Captured().begin(), log.Captured().end(),
                      [&](const engine::LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

// Being at rest does not mean having arrived, as an agent that never set off passes too. Waits for
// an arrival therefore also check the remaining distance.
bool AtRest(const NavAgent& a) { return a.velocity().Length() < 1e-4f; }

TEST_F(AgentTest, agentWalksRoundAnObstacleAndStopsWithinItsStoppingDistance) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    a->stoppingDistance = 1.0f;
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));

    // Set inside the predicate below, which RunUntil calls before each step and once more after
    // the last, so the position is looked at in every frame and not just at the end.
    bool throughWall = false;
    bool arrived = RunUntil(
        [&] {
            // The forbidden band is the wall's half thickness plus half the agent's radius: a
            // radius of 0.5 gives |x| < 0.75. The other half of the radius is slack for cutting
            // close to the wall's ends.
            Vec3 p = a->object().Position();
            throughWall = throughWall || (std::abs(p.x) < 0.5f + a->radius * 0.5f && std::abs(p.z) < 8);
            return a->remainingDistance() <= a->stoppingDistance && AtRest(*a);
        },
        20);
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(throughWall);
    // Measured on the object itself, independently of what the agent reports. The upper bound
    // allows 0.06 of overshoot in the stopping distance of 1; the lower one catches an agent that
    // ignores it and walks on to the goal.
    const float left = Horizontal(a->object().Position(), {10, 0, 0});
    EXPECT_LE(left, 1.0f + 0.06f);
    EXPECT_GE(left, 0.7f) << "brakes to halt at the stopping distance, not at the goal";
    EXPECT_TRUE(a->hasPath());

    // Arriving keeps the path, so the agent still has a goal one unit away. A second of further
    // frames must not make it creep towards it, hence the comparison without a tolerance.
    Vec3 parked = a->object().Position();
    engine.RunSeconds(1);
    EXPECT_EQ(a->object().Position(), parked);
}

TEST_F(AgentTest, stoppedAgentHoldsStillWithItsPathAndResumesIt) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // Long enough to get up to speed, so that the stop below has real motion to brake.
    engine.RunSeconds(1.5);
    ASSERT_GT(a->velocity().Length(), 2.0f);

    a->Stop();
    EXPECT_TRUE(a->isStopped);
    // Braking takes some frames, so the position and distance to hold are read after the agent has
    // come to rest. Read right after Stop, they would still change.
    ASSERT_TRUE(RunUntil([&] { return AtRest(*a); }, 1));
    const Vec3 held = a->object().Position();
    const float before = a->remainingDistance();
    engine.RunSeconds(2);
    EXPECT_EQ(a->object().Position(), held);
    EXPECT_TRUE(a->hasPath());
    EXPECT_FLOAT_EQ(a->remainingDistance(), before);

    a->Resume();
    // No new destination is given: the agent has to finish on the path it kept while stopped.
    EXPECT_TRUE(RunUntil([&] { return a->remainingDistance() < 0.1f && AtRest(*a); }, 15));
    EXPECT_LT(Horizontal(a->object().Position(), {10, 0, 0}), 0.1f);
}

TEST_F(AgentTest, remainingDistanceFollowsThePathAndResetPathClearsIt) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    // Without a path the remaining distance is 0, the same as on arrival. Code that waits for an
    // arrival has to make sure a path was set, which is why the tests assert on SetDestination.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);

    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    EXPECT_TRUE(a->hasPath()) << "the path is ready at once";
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    std::vector<Vec3> corners;
    // A second opinion on the length: the path is computed apart from the agent, and its corners
    // are summed to compare with what the agent reports.
    ASSERT_TRUE(navigation::CalculatePath(engine, {-10, 0, 0}, {10, 0, 0}, corners));
    const float full = PathLength(corners);
    EXPECT_NEAR(a->remainingDistance(), full, 0.3f);
    // The straight line is 20 long. Round an end of the wall it is about 2 * hypot(10, 8.5) =
    // 26.2, so 20 separates the two.
    EXPECT_GT(a->remainingDistance(), 20.0f) << "round the wall, not straight through";

    engine.RunSeconds(2);
    // Progress is measured along the path and not as the distance between two positions. Its upper
    // bound is two seconds at full speed.
    const float walked = full - a->remainingDistance();
    EXPECT_GT(walked, 4.0f);
    EXPECT_LT(walked, 2 * a->speed + 0.1f);
    // Both ends of the wall are equally far from the start, so either sign of z is accepted.
    EXPECT_GE(std::abs(a->steeringTarget().z), 8.0f) << "still heading for an end of the wall";

    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
    // The path is gone at once, but the speed is not: the agent needs some frames to brake before
    // its position can be compared.
    ASSERT_TRUE(RunUntil([&] { return AtRest(*a); }, 1)) << "brakes to a halt";
    const Vec3 halted = a->object().Position();
    engine.RunSeconds(1);
    EXPECT_EQ(a->object().Position(), halted);
}

TEST_F(AgentTest, destinationFarOffTheMeshIsRefusedAndTheOldPathKept) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));

    // The first goal lies 40 units beyond the floor's edge at x = 20. The second is right above
    // walkable ground but 40 up, so height counts as well as horizontal distance.
    EXPECT_FALSE(a->SetDestination({60, 0, 0}));
    EXPECT_FALSE(a->SetDestination({10, 40, 0}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(Horizontal(a->destination(), {10, 0, 0}), 0.05f);
    EXPECT_EQ(Lines(engine.log, "is not near the navigation mesh"), 1) << "one line per run of refusals";

    // Slightly off (inside the wall) is taken: the goal moves to the nearest mesh point.
    ASSERT_TRUE(a->SetDestination({-0.2f, 0, 4}));
    // The wall's face is at x = -0.5 and the mesh keeps the agent's radius of 0.5 off it, which
    // gives -1. From x = -0.2 that side is 0.8 away and the far side 1.2, so the near one wins.
    EXPECT_NEAR(a->destination().x, -1.0f, 0.3f);
    EXPECT_NEAR(a->destination().z, 4.0f, 0.3f);
    EXPECT_TRUE(RunUntil([&] { return a->remainingDistance() < 0.1f && AtRest(*a); }, 10));
}

TEST_F(AgentTest, unreachableDestinationTakesTheAgentAsCloseAsItCanGet) {
    TriangleSoup soup;
    AddFloor(soup, -10, -5, 0, 5);
    AddFloor(soup, 5, -5, 15, 5);
    ASSERT_TRUE(Walkable(soup));
    NavAgent* a = Agent({-8, 0, 0});
    // The call succeeds although the goal is across a 5-unit gap; the status is what tells a
    // partial path from a complete one.
    ASSERT_TRUE(a->SetDestination({12, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // The remaining distance runs to the end of the partial path, not to the goal asked for, so it
    // still drops to nearly 0 here.
    ASSERT_TRUE(RunUntil([&] { return a->remainingDistance() < 0.1f && AtRest(*a); }, 10));
    EXPECT_NEAR(a->object().Position().x, -0.5f, 0.35f);
}

TEST_F(AgentTest, warpPutsTheAgentDownWithoutAPathOrRefusesWhenFarOff) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // The target is half a unit above the floor, and the check below uses the distance in all
    // three axes, so the agent must have been set down on the ground.
    ASSERT_TRUE(a->Warp({5, 0.5f, 5}));
    EXPECT_LT(Vec3::Distance(a->object().Position(), {5, 0, 5}), 0.1f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(a->isOnNavMesh());

    // A refused warp leaves the agent where the last one put it, still on the mesh.
    EXPECT_FALSE(a->Warp({60, 0, 0}));
    EXPECT_LT(Vec3::Distance(a->object().Position(), {5, 0, 5}), 0.1f);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(AgentTest, objectMovedByOtherCodeCarriesOnFromWhereItWasPut) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({-10, 0, 10}));
    engine.RunSeconds(0.5);
    // Across the wall from where the agent was walking. The destination is not given again, so the
    // agent must find its way there from the new spot.
    a->object().SetPosition({10, 0, -10});
    ASSERT_TRUE(RunUntil([&] { return a->remainingDistance() < 0.1f && AtRest(*a); }, 20));
    EXPECT_LT(Horizontal(a->object().Position(), {-10, 0, 10}), 0.1f);

    a->object().SetPosition({60, 0, 0});  // off the mesh
    // After one step the agent has noticed that it is off the mesh, and it leaves the object where
    // it was put and does not pull it back.
    engine.Step();
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->object().Position(), (Vec3{60, 0, 0}));
}

TEST_F(AgentTest, agentTurnsItsObjectAtItsAngularSpeedOnlyWhenAsked) {
    TriangleSoup soup;
    AddFloor(soup, -20, -20, 20, 20);
    ASSERT_TRUE(Walkable(soup));
    NavAgent* turner = Agent({-10, 0, -5}, "Turner");
    NavAgent* fixed = Agent({-10, 0, 5}, "Fixed");
    fixed->updateRotation = false;
    ASSERT_TRUE(turner->SetDestination({10, 0, -5}));  // along +x; both start facing +z
    ASSERT_TRUE(fixed->SetDestination({10, 0, 5}));

    auto yaw = [](const NavAgent* a) {
        Vec3 f = a->object().Forward();
        // Degrees from +z towards +x: facing +z is 0 and facing +x is 90, the turn asked of the
        // first agent.
        return std::atan2(f.x, f.z) * 57.2957795f;
    };
    engine.RunFrames(6);
    EXPECT_GT(yaw(turner), 1.0f);
    // Six frames of 1/60 s are a tenth of a second, so a turn rate of 120 would allow at most 12
    // degrees. An agent that snaps to its heading fails here.
    EXPECT_LE(yaw(turner), turner->angularSpeed * 6 / 60.0f + 0.01f);
    engine.RunSeconds(2);
    EXPECT_NEAR(yaw(turner), 90, 1.0f);
    EXPECT_NEAR(yaw(fixed), 0, 1e-3f);
}

TEST_F(AgentTest, switchedOffAgentLeavesTheMeshAndComesBackWithoutAPath) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    engine.RunSeconds(1);
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    // A switched-off agent refuses orders, even for a goal it was given before.
    EXPECT_FALSE(a->SetDestination({10, 0, 0}));
    const Vec3 left = a->object().Position();
    engine.RunSeconds(1);
    EXPECT_EQ(a->object().Position(), left);
    EXPECT_EQ(world().agentCount(), 0);

    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    // Switching on joins the mesh again at once, with no step in between, but the old destination
    // has to be given anew.
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(AtRest(*a));
}

TEST_F(AgentTest, agentsGatheringAtOnePointKeepApart) {
    TriangleSoup soup;
    AddFloor(soup, -20, -20, 20, 20);
    ASSERT_TRUE(Walkable(soup));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        agents.push_back(Agent({-15.0f + 4.0f * i, 0, -15}, "Walker " + std::to_string(i)));
        agents.back()->stoppingDistance = 1.5f;
        // One goal for eight agents that start 4 units apart, so they cannot all stand on it and
        // have to settle round it.
        ASSERT_TRUE(agents.back()->SetDestination({0, 0, 10}));
    }
    engine.RunSeconds(15);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_LT(Horizontal(agents[i]->object().Position(), {0, 0, 10}), 5.0f) << i;
        // Starting at i + 1 compares each pair once and no agent with itself: 28 pairs for 8
        // agents.
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Horizontal(agents[i]->object().Position(), agents[j]->object().Position()), 0.8f)
                << i << "," << j;
    }
}

TEST_F(AgentTest, everyAgentOfABigCrowdJoinsAndTheWalkingOnesWalkOn) {
    TriangleSoup soup;
    AddFloor(soup, -30, -30, 30, 30);
    ASSERT_TRUE(Walkable(soup));
    NavAgent* first = Agent({-25, 0, -25}, "First");
    ASSERT_TRUE(first->SetDestination({25, 0, -25}));
    engine.RunSeconds(1);
    const float before = first->remainingDistance();
    std::vector<NavAgent*> crowd;
    for (int i = 0; i < 70; ++i) {  // more than the crowd first makes room for
        // Ten columns and seven rows, 2 units apart: x from -20 to -2 and z from -10 to 2. That
        // leaves the first agent's lane along z = -25 clear.
        crowd.push_back(
            Agent({-20.0f + 2.0f * static_cast<float>(i % 10), 0, -10.0f + 2.0f * static_cast<float>(i / 10)},
                  "Walker " + std::to_string(i)));
        crowd.back()->radius = i == 69 ? 0.9f : 0.4f;  // and wider than any before it
    }
    for (auto* a : crowd) EXPECT_TRUE(a->isOnNavMesh()) << a->object().name;
    EXPECT_EQ(world().agentCount(), 71);
    EXPECT_TRUE(first->hasPath());
    // Read before another step runs, so this is the speed as it came through the joining of 70
    // others and not one regained afterwards.
    EXPECT_GT(first->velocity().Length(), 2.0f) << "kept its speed while the crowd grew";
    engine.RunSeconds(1);
    EXPECT_LT(first->remainingDistance(), before - 2.0f);
}

TEST_F(AgentTest, copyOfAnAgentStandsOnItsOwnWithoutThePath) {
    ASSERT_TRUE(Walkable(FloorWithWall()));
    NavAgent* a = Agent({-10, 0, 0});
    a->speed = 2;
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // Cloned while the original has a path, to show that the settings carry over but the path does
    // not.
    engine::Object* copy = engine.Clone(a->object(), {-10, 0, 10}, engine::Quat::Identity());
    auto* b = copy->Get<NavAgent>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->speed, 2);
    EXPECT_TRUE(b->isOnNavMesh());
    EXPECT_FALSE(b->hasPath());
    EXPECT_TRUE(a->hasPath());
    engine.RunSeconds(1);
    EXPECT_LT(Horizontal(copy->Position(), {-10, 0, 10}), 1e-3f);
    EXPECT_GT(Horizontal(a->object().Position(), {-10, 0, 0}), 1.0f);
}

// The same agents, orders and frame times give the same walk, to the last bit.
std::vector<Vec3> Walk() {
    // Each call has its own engine and folder, so nothing can carry over from the first walk to
    // the second.
    testsupport::TempFolder content("castaway-navigation");
    engine::Engine engine(engine::EngineOptions{.contentDir = content.path()});
    navigation::RegisterNavigationTypes(engine.registry);
    // An ASSERT needs a function returning void, so a failed build is recorded here and the walk
    // goes on.
    EXPECT_TRUE(navigation::NavigationWorld::Of(engine).BuildFrom(FloorWithWall(), {}));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        engine::Object* o = engine.CreateObject("Walker " + std::to_string(i));
        // Odd walkers start on the left and even ones on the right, and each heads for its start
        // mirrored through the origin: walker 0 goes from (12, -6) to (-12, 6). The two groups
        // meet at the wall, where avoidance has work to do.
        o->SetPosition({i % 2 ? -12.0f : 12.0f, 0, -6.0f + static_cast<float>(i)});
        agents.push_back(o->Add<NavAgent>());
        agents.back()->speed = 3.0f + 0.25f * static_cast<float>(i);
        agents.back()->SetDestination({i % 2 ? 12.0f : -12.0f, 0, 6.0f - static_cast<float>(i)});
    }
    std::vector<Vec3> track;
    for (int frame = 0; frame < 400; ++frame) {
        // Every third frame is twice as long, so the walk must repeat under uneven frame times
        // too.
        engine.Step(frame % 3 ? 1.0f / 60.0f : 1.0f / 30.0f);
        // An order in mid-walk, given after the step of frame 200, so it acts from the next step
        // on.
        if (frame == 200) agents[3]->SetDestination({0, 0, 15});
        // Frames 0, 50 and so on up to 350 are sampled: 8 times 12 walkers make 96 positions.
        if (frame % 50 == 0)
            for (auto* a : agents) track.push_back(a->object().Position());
    }
    return track;
}

TEST(AgentDeterminism, sameOrdersAndFrameTimesGiveTheSameWalk) {
    std::vector<Vec3> first = Walk();
    std::vector<Vec3> second = Walk();
    // Has to stop the test on a mismatch, as the loop below indexes both tracks by the first one's
    // size.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
    EXPECT_NE(first.front(), first.back());
}

}  // namespace
}  // namespace navtest
