/*
 * Plays out NPC encounters in the yard: a wave controller sending hunters, a hit hunter hiding, a
 * monster's health bar, and two misconfigured scenes. Hits go through the NPC's event hub, then
 * simulated time runs and the tests read AI fields, modes, UI state and the log. Time windows are
 * chosen just before and just after a timer's end, so changing an interval in the scene data means
 * changing the waits too.
 */
#include "characters/DemagePlayer.h"
#include "characters/HealthOfYeti.h"
#include "tests/characters/NpcWorld.h"

namespace chartest {
namespace {

using castaway::AI;

// The hunters are children of the controller's object, so their paths start with /Wave, and Npc()
// needs that parent to build the references inside them.
class WaveTest : public NpcTest {
protected:
    // Two hunters on watch under a wave controller that sends one every 10 to 12 s.
    bool TwoHunters(const std::string& wave = R"("timeInterval": [10, 12])") {
        return Yard(
            R"({"name": "Wave", "components": [{"type": "WaveController", "enemy": ["/Wave/H1", "/Wave/H2"], )" +
            wave + R"(}], "children": [)" +
            Npc("H1", {20, 0, 20}, R"("standWatch": true, "shootRange": 1)", "", "/Wave") + "," +
            Npc("H2", {-20, 0, 20}, R"("standWatch": true, "shootRange": 1)", "", "/Wave") + "]}");
    }
    // Adds the two flags as integers, giving 0, 1 or 2 hunters.
    int Hunting() { return Ai("/Wave/H1")->huntPlayer + Ai("/Wave/H2")->huntPlayer; }
};

TEST_F(WaveTest, theControllerSendsOneHunterAtATimeWithinItsInterval) {
    ASSERT_TRUE(TwoHunters());
    RunSeconds(9.9);
    EXPECT_EQ(Hunting(), 0);
    // Now at 12.1 s: the first pick must have happened by 12 s, and a second cannot come before 20
    // s, so exactly one hunter is expected.
    RunSeconds(2.2);
    EXPECT_EQ(Hunting(), 1) << "one pick after 10 to 12 s";
    // Either hunter may be picked, so the test looks up which one it was.
    AI* hunter = Ai("/Wave/H1")->huntPlayer ? Ai("/Wave/H1") : Ai("/Wave/H2");
    RunSeconds(1);
    EXPECT_EQ(hunter->Mode(), "Hunting");
    EXPECT_EQ(hunter->factionNum, 2);
    // The scene gave this NPC a shootRange of 1; being sent out leaves it with a far larger attack
    // range.
    EXPECT_FLOAT_EQ(hunter->attackRange, 2048);
    EXPECT_EQ(hunter->target.get(), player());
}

TEST_F(WaveTest, anInvisiblePlayerIsNeverHuntedAndAnEmptyListEndsTheSending) {
    ASSERT_TRUE(TwoHunters());
    player()->Get<castaway::Player>()->invisible = true;
    // 40 s spans at least three waits of up to 12 s, so several picks have come due.
    RunSeconds(40);
    EXPECT_EQ(Hunting(), 0);

    // Without an `enemy` list the routine has nobody to send.
    ASSERT_TRUE(
        Yard(R"({"name": "Wave", "components": [{"type": "WaveController", "timeInterval": [1, 1]}]})"));
    RunSeconds(1.5);
    EXPECT_EQ(engine.scheduler.Count(), 0u) << "the sending routine ended after its first wait";
}

TEST_F(WaveTest, aHitHunterHidesForFiveSecondsAndStopsHunting) {
    ASSERT_TRUE(TwoHunters(R"("timeInterval": [1, 1])"));
    RunSeconds(1.5);
    AI* hunter = Ai("/Wave/H1")->huntPlayer ? Ai("/Wave/H1") : Ai("/Wave/H2");
    ASSERT_TRUE(hunter->huntPlayer);
    auto* wave = At("/Wave")->Get<castaway::WaveController>();
    // Raised so that no later pick sets huntPlayer on the hit hunter again while the hiding is
    // being checked.
    wave->timeInterval = {100, 100};
    RunSeconds(0.5);  // the controller is now waiting 100 s for the next pick
    HitNpc(*hunter, 10);
    EXPECT_TRUE(hunter->hideFromPlayer);
    EXPECT_FALSE(hunter->huntPlayer) << "a hunter that is hit stops hunting";
    EXPECT_EQ(hunter->Mode(), "Watching");
    RunSeconds(3);
    HitNpc(*hunter, 10);  // a second hit 3 s later: the first timer still ends the hiding
    // 5.1 s after the first hit but 2.1 s after the second; had the second hit restarted the
    // timer, the hunter would still be hiding.
    RunSeconds(2.1);
    EXPECT_FALSE(hunter->hideFromPlayer);
    EXPECT_FALSE(hunter->huntPlayer);
}

TEST_F(NpcTest, theMonstersBarFillsWithItsHitPointsAndShowsForFiveSecondsFromTheFirstHit) {
    ASSERT_TRUE(Yard(Npc("Monster", {0, 0, 10}, R"("standWatch": true)", R"(, {"type": "DemagePlayer"})") +
                     R"(, {"name": "Bar", "components": [{"type": "HealthOfYeti", "Obj": "/Monster",
                          "HealthPanel": "/Bar/Panel", "YetiHealth": "/Bar/Panel/Fill"}],
                        "children": [{"name": "Panel", "active": false, "children": [
                          {"name": "Fill", "components": [{"type": "Image"}]}]}]})"));
    // Set before any time runs: the bar measures against 1000, not the 100 from the scene data, so
    // a hit of 250 leaves 750 / 1000 = 0.75.
    At("/Monster")->Get<npckit::CharacterDamage>()->hitPoints = 1000;
    AI* ai = Ai("/Monster");
    auto* fill = At("/Bar/Panel/Fill")->Get<engine::Image>();
    RunSeconds(1.2);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_FALSE(At("/Bar/Panel")->isOn());
    HitNpc(*ai, 250);
    engine.Step();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
    EXPECT_TRUE(At("/Bar/Panel")->isOn());
    RunSeconds(3);
    HitNpc(*ai, 250);
    // A little over 5 s after the first hit, while the second is barely 2 s old; two hits of 250
    // leave 500 / 1000.
    RunSeconds(2.1);
    EXPECT_FALSE(At("/Bar/Panel")->isOn()) << "5 s after the first hit of the series";
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    HitNpc(*ai, 100);
    engine.Step();
    EXPECT_TRUE(At("/Bar/Panel")->isOn()) << "and again at the next hit";

    // The monster's strike: 20 off the player's health through its hub.
    At("/Monster")->Get<castaway::DemagePlayer>()->HitPlayer();
    EXPECT_FLOAT_EQ(Hub(player())->CurrentHealth(), 80);
}

TEST_F(NpcTest, aBodyPartWithoutItsNpcLogsAndDealsNothing) {
    ASSERT_TRUE(
        Yard(R"({"name": "Stray", "components": [{"type": "SphereCollider"}, {"type": "LocationDamage"}]})"));
    // The scene sets no AIComponent, so there is no NPC to pass the damage to.
    At("/Stray")->Get<castaway::LocationDamage>()->PlayerHit(10);
    EXPECT_TRUE(engine.log.Contains(
        "<color=red>LocationDamage:</color> NPC body part hit without reference to its main "
        "AI script component, please set reference in inspector."));
}

TEST_F(NpcTest, anNpcOffTheMeshStaysInertAndSaysSo) {
    // The ground's top is at y = 0, which puts this NPC 30 m above it; being told to stand watch
    // does not lift it out of the inert mode.
    ASSERT_TRUE(Yard(Npc("Lost", {0, 30, 0}, R"("standWatch": true)")));
    EXPECT_EQ(Ai("/Lost")->Mode(), "Inert");
    EXPECT_TRUE(engine.log.Contains(
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
        "reposition NPC closer to navmesh."));
}

}  // namespace
}  // namespace chartest
