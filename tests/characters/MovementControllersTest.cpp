/*
 * Drives the movement controllers with held keys and axes for a measured time and compares the
 * distance covered with speed times time. Walking, climbing, sinking, flying and free camera
 * movement are each checked, most often with the object turned 90 degrees so that its own frame
 * differs from the world's. Axis and key values stay set until they are changed, so tests clear
 * them between phases or use a new engine.
 */
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/PlayerController.h"

namespace chartest {
namespace {

using MovementControllersTest = CharacterTest;

// A floor, a ladder's trigger volume and a walker with the keyboard controller standing in it.
constexpr const char* kLadderYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Ladder", "tag": "Ladder", "position": [0, 3, 0.3],
   "components": [{"type": "BoxCollider", "size": [1, 6, 0.6], "isTrigger": true}]},
  {"name": "Walker", "position": [0, 0.05, 0], "components": [
    {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0]},
    {"type": "PlayerController"}]}
]})";

TEST_F(MovementControllersTest, onALadderThePlayerClimbsAndHangsWithoutFallingAndGravityReturnsOffIt) {
    ASSERT_TRUE(Load(kLadderYard));
    Object* walker = At("/Walker");
    auto* controller = walker->Get<castaway::PlayerController>();
    RunSeconds(0.1);
    ASSERT_TRUE(controller->isClimbing());

    input().SetAxis("Vertical", 1);
    // Climbing 0.8 × 5 = 4 units leaves the walker below the ladder's top at 6, so it is still in
    // the trigger when the hanging check begins.
    RunSeconds(0.8);
    EXPECT_NEAR(walker->Position().y, 0.05f + 4, 0.15f);  // 5 units a second
    input().SetAxis("Vertical", 0);
    const float held = walker->Position().y;
    RunSeconds(1);
    EXPECT_NEAR(walker->Position().y, held, 1e-3f);

    input().SetAxis("Horizontal", 1);
    // 0.3 seconds at 5 units a second moves it 1.5 sideways. The ladder lets go beyond 0.5 + 0.35
    // = 0.85, the half width plus the walker's radius.
    RunSeconds(0.3);
    input().SetAxis("Horizontal", 0);
    EXPECT_FALSE(controller->isClimbing());
    RunSeconds(1.5);
    EXPECT_NEAR(walker->Position().y, 0, 0.1f);
    EXPECT_NEAR(walker->Position().x, 1.5f, 0.1f);
}

TEST_F(MovementControllersTest, offTheGroundThePlayerSinksAtASteadyGravityTimesFrameTime) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Walker", "position": [0, 50, 0], "components": [
      {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0]},
      {"type": "PlayerController", "gravity": 300}]}]})"));
    Object* walker = At("/Walker");
    RunSeconds(0.5);
    const float afterHalf = walker->Position().y;
    RunSeconds(0.5);
    // 300 × 1/60 = 5 units a second, the same in every half second: it does not speed up.
    EXPECT_NEAR(50 - afterHalf, 2.5f, 0.1f);
    // A fall that sped up from rest would cover three times as much in the second half as in the
    // first. Equal halves show a constant speed, and the tolerance here is tighter because the
    // start of the motion is no longer included.
    EXPECT_NEAR(afterHalf - walker->Position().y, 2.5f, 1e-3f);
}

TEST_F(MovementControllersTest, thePlayerWalksInItsOwnHeadingAndReleasesTheCursorLock) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Walker", "position": [0, 0.05, 0], "rotation": [0, 90, 0], "components": [
        {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0]},
        {"type": "PlayerController", "wantedLockMode": "Locked"}]}]})"));
    // Starting from a locked cursor makes the later check meaningful: the state must change to
    // None during the run, even with a wanted mode of Locked.
    input().lockState = engine::CursorLockMode::Locked;
    input().SetAxis("Vertical", 1);
    RunSeconds(1);
    EXPECT_EQ(input().lockState, engine::CursorLockMode::None);
    // Turned 90 degrees, the walker's forward is +x, so one second at 5 units a second changes x
    // and leaves z near 0.
    EXPECT_NEAR(At("/Walker")->Position().x, 5, 0.15f);
    EXPECT_NEAR(At("/Walker")->Position().z, 0, 0.05f);
    EXPECT_NEAR(At("/Walker")->Position().y, 0, 0.1f);
}

TEST_F(MovementControllersTest, flyingRisesWithESinksWithQAndFliesTheAxesInItsOwnFrame) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        float horizontal, vertical;
        Vec3 moved;  // in one second, world space, facing +x
    };
    // With a heading of 90 degrees, forward is +x and right is -z. The expected y of 0 in the
    // horizontal rows and in the cancelling row also shows that no gravity pulls the flyer down.
    const std::vector<Case> cases = {
        {"E rises at the flying speed", {"e"}, 0, 0, {0, 40, 0}},
        {"Q sinks", {"q"}, 0, 0, {0, -40, 0}},
        {"both cancel", {"e", "q"}, 0, 0, {0, 0, 0}},
        {"forward along the heading", {}, 0, 1, {40, 0, 0}},
        {"sideways to its right", {}, 1, 0, {0, 0, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own engine, so keys held in one row are not still down in the next.
        engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
        physics::RegisterPhysicsTypes(e.registry);
        castaway::RegisterCharacterTypes(e.registry);
        content.Write("scenes/build.json", R"({"scenes": ["test"]})");
        content.Write("scenes/test.json", R"({"objects": [{"name": "Drone", "position": [0, 100, 0],
          "rotation": [0, 90, 0], "components": [{"type": "CharacterController"}, {"type": "FlyingPlayerController"}]}]})");
        ASSERT_TRUE(e.scenes().LoadBuildList() && e.scenes().LoadSceneNow("test"));
        auto& in = engine::Input::Of(e);
        for (const char* k : c.keys) in.SetKey(k, true);
        in.SetAxis("Horizontal", c.horizontal);
        in.SetAxis("Vertical", c.vertical);
        e.RunSeconds(1);
        ExpectNear(e.FindByPath("/Drone")->Position() - Vec3{0, 100, 0}, c.moved, 0.01f);
    }
}

TEST_F(MovementControllersTest, wasdMovesInTheObjectsOwnFrameAndHeldKeysAddUp) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Cam", "rotation": [0, 90, 0],
        "components": [{"type": "WASD", "speed": 4}]}]})"));
    struct Case {
        std::vector<const char*> keys;
        Vec3 moved;  // in one second, facing +x
    };
    // Here q rises and e sinks, the reverse of the flying controller above. Directions add without
    // being scaled back, so w with q moves 4 along both axes, about 5.7 in total, and opposite
    // keys cancel.
    const std::vector<Case> cases = {
        {{"w"}, {4, 0, 0}}, {{"s"}, {-4, 0, 0}}, {{"d"}, {0, 0, -4}},     {{"a"}, {0, 0, 4}},
        {{"q"}, {0, 4, 0}}, {{"e"}, {0, -4, 0}}, {{"w", "q"}, {4, 4, 0}}, {{"w", "s"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const char* k : c.keys) keys += k;
        SCOPED_TRACE(keys);
        // One engine serves all the rows, so both the position and the held keys must be reset;
        // otherwise a row would begin with the previous row's movement.
        At("/Cam")->localPosition = {};
        input().ReleaseAll();
        for (const char* k : c.keys) input().SetKey(k, true);
        RunSeconds(1);
        ExpectNear(At("/Cam")->Position(), c.moved, 1e-3f);
    }
}

}  // namespace
}  // namespace chartest
