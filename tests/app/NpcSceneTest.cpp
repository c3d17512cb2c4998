#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Game.h"
#include "characters/AI.h"
#include "platform/engine/PrefStore.h"
#include "platform/survival/EntityEventHandler.h"

namespace {

// Every NPC of the npc-test scene after `seconds` of play, the player hit twice by a guard's
// reach: where each stands, its hit points and mode, and the player's health.
std::string RunNpcTest(double seconds) {
    auto prefs = engine::PrefStore::InMemory();
    castaway::Game game(castaway::DefaultContentDir(), *prefs);
    engine::Engine& e = game.engine();
    if (!game.ready() || !e.scenes().LoadSceneNow("npc-test")) return "npc-test did not load";
    e.RunSeconds(seconds / 2);
    // Hurt the post guard enough to turn it, so the run holds a fight.
    auto* guard = e.FindByPath("/Guards/Post Guard");
    auto* hub = guard ? guard->Get<survival::EntityEventHandler>() : nullptr;
    engine::Object* player = e.FindTagged("Player");
    if (!hub || !player) return "the scene lacks its post guard or player";
    for (int i = 0; i < 3; ++i) {
        survival::HealthEventData hit(-15);
        hit.Damager = player->Get<survival::EntityEventHandler>();
        hub->ChangeHealth.Try(hit);
    }
    e.RunSeconds(seconds / 2);
    std::ostringstream out;
    out.precision(6);
    for (castaway::AI* ai : e.FindAllOfType<castaway::AI>()) {
        engine::Vec3 p = ai->object().Position();
        out << ai->object().Path() << " " << p.x << " " << p.y << " " << p.z << " " << ai->HitPoints() << " "
            << ai->Mode() << "\n";
    }
    out << "player " << player->Get<survival::EntityEventHandler>()->CurrentHealth() << "\n";
    return out.str();
}

TEST(NpcScene, twoRunsOfTheSameSceneGiveTheSamePositionsAndHitPoints) {
    const std::string first = RunNpcTest(40);
    const std::string second = RunNpcTest(40);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("/Guards/Post Guard"), std::string::npos) << first;
    EXPECT_NE(first.find("/Wave/Hunter 1"), std::string::npos) << first;
    EXPECT_EQ(first.find("Inert"), std::string::npos) << "every NPC of the scene stands on the mesh:\n"
                                                      << first;
}

}  // namespace
