/*
 * Checks that the player object loaded from scene data carries the fields NPCs read, and that its
 * capsule and lean references are rebuilt for a clone. The one test loads a scene, compares
 * reference targets by pointer, then clones the player and compares again.
 */
#include "CharacterFixture.h"
#include "characters/FPSRigidBodyWalkerS.h"
#include "characters/Player.h"

namespace chartest {
namespace {

using PlayerRecordsTest = CharacterTest;

TEST_F(PlayerRecordsTest, theRecordsNpcsReadComeFromTheScenesPlayerObjectAndFollowItsCopies) {
    // The references are written as object paths, and a component field such as `capsule` resolves
    // to the CapsuleCollider on the named object.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Player", "tag": "Player", "layer": 11,
      "components": [
        {"type": "CapsuleCollider", "height": 1.8},
        {"type": "Player", "invisible": true},
        {"type": "FPSRigidBodyWalkerS", "capsule": "/Player", "leanObj": "/Player/Lean", "leanAmt": 0.25,
         "leanCol": "/Player/Lean"}],
      "children": [{"name": "Lean", "components": [{"type": "CapsuleCollider", "radius": 0.2}]}]}]})"));
    Object* player = At("/Player");
    EXPECT_TRUE(player->Get<castaway::Player>()->invisible);
    auto* walker = player->Get<castaway::FPSRigidBodyWalkerS>();
    EXPECT_EQ(walker->capsule.get(), player->Get<physics::CapsuleCollider>());
    EXPECT_EQ(walker->leanCol.get(), At("/Player/Lean")->Get<physics::CapsuleCollider>());
    EXPECT_FLOAT_EQ(walker->leanAmt, 0.25f);

    // A copy of the player points at its own capsule and lean object, not the original's.
    Object* copy = engine.Clone(*player);
    // Pointer comparison matters here, since the original's capsule has the same values as the
    // copy's.
    auto* copied = copy->Get<castaway::FPSRigidBodyWalkerS>();
    EXPECT_EQ(copied->capsule.get(), copy->Get<physics::CapsuleCollider>());
    EXPECT_EQ(copied->leanObj.get(), copy->FindChild("Lean"));
}

}  // namespace
}  // namespace chartest
