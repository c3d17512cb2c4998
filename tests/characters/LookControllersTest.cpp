/*
 * Feeds mouse movement to the look components and compares where objects face afterwards with
 * directions worked out by hand. It also covers components that face a target or the world camera,
 * including a target that disappears and a camera that moves. Tables of cases build a new engine
 * for each row, so neither accumulated mouse angles nor an orientation taken once can carry over
 * to the next.
 */
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/LookAt.h"

namespace chartest {
namespace {

using LookControllersTest = CharacterTest;

// A body with a head that carries the mouse look; the clamp comes from the case.
std::string BodyWithHead(const std::string& clamp) {
    return R"({"objects": [{"name": "Body", "children": [
      {"name": "Head", "position": [0, 1.7, 0],
       "components": [{"type": "PlayerMouseLook", "clampInDegrees": )" +
           clamp + "}]}]}]}";
}

// One mouse movement, then enough frames for the smoothing to come to rest. A movement of m
// turns by m × sensitivity × smoothing in the end (2 × 3 = 6 with the defaults).
void MoveMouseAndSettle(engine::Engine& e, const char* axis, float degrees) {
    e.Step();  // the look takes its starting orientation first
    // Dividing by 6 cancels the gain of sensitivity times smoothing, so callers state the final
    // angle. For 30 degrees the movement is 5, and 5 × 2 × 3 = 30. With other component settings
    // the divisor no longer fits.
    engine::Input::Of(e).AddAxisDelta(axis, degrees / 6);
    e.RunFrames(200);
}

TEST_F(LookControllersTest, mouseLookClampsThePitchToHalfTheClampAndLeavesTheYawFreeAtThreeSixty) {
    struct Case {
        const char* name;
        std::string clamp;
        const char* axis;
        float degrees;
        Vec3 headForward;  // world space
    };
    // Half the pitch clamp of 180 allows 90 degrees each way, so 200 stops at straight up. Without
    // a clamp, 200 degrees gives y = sin 200 = -0.342 and z = cos 200 = -0.940. A yaw of 500
    // equals 140, giving x = sin 140 = 0.643 and z = cos 140 = -0.766.
    const std::vector<Case> cases = {
        {"up past the top stops looking straight up", "[360, 180]", "Mouse Y", 200, {0, 1, 0}},
        {"down past the bottom stops looking straight down", "[360, 180]", "Mouse Y", -200, {0, -1, 0}},
        {"pitch within the clamp", "[360, 180]", "Mouse Y", 30, {0, 0.5f, 0.8660254f}},
        {"no pitch clamp at 360 tips over backwards",
         "[360, 360]",
         "Mouse Y",
         200,
         {0, -0.3420201f, -0.9396926f}},
        {"the yaw goes round past a full turn", "[360, 180]", "Mouse X", 500, {0.6427876f, 0, -0.7660444f}},
        {"a yaw clamp below 360 stops at half of it", "[180, 180]", "Mouse X", 500, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
        castaway::RegisterCharacterTypes(e.registry);
        content.Write("scenes/build.json", R"({"scenes": ["test"]})");
        // Overwrites the same scene file in the fixture's folder, so it has to be written before
        // this row's engine loads it.
        content.Write("scenes/test.json", BodyWithHead(c.clamp));
        ASSERT_TRUE(e.scenes().LoadBuildList() && e.scenes().LoadSceneNow("test"));
        MoveMouseAndSettle(e, c.axis, c.degrees);
        ExpectNear(e.FindByPath("/Body/Head")->Forward(), c.headForward, 2e-3f);
    }
}

TEST_F(LookControllersTest, mouseLookTurnsTheBodyForHeadingAndOnlyTheHeadForPitch) {
    ASSERT_TRUE(Load(BodyWithHead("[360, 180]")));
    engine.Step();
    input().AddAxisDelta("Mouse X", 90.0f / 6);
    input().AddAxisDelta("Mouse Y", 45.0f / 6);
    engine.RunFrames(200);
    // A heading of 90 degrees turns forward from +z to +x. The body's y stays 0, which shows that
    // none of the pitch reached it.
    ExpectNear(At("/Body")->Forward(), {1, 0, 0}, 2e-3f);
    // Looking up is a negative turn about x, and Euler angles are read from 0 to 360, so 45
    // degrees up appears as 360 - 45 = 315.
    EXPECT_NEAR(At("/Body/Head")->localRotation.EulerAngles().x, 315, 0.1f);
}

TEST_F(LookControllersTest, mouseLookWithoutABodyTurnsItselfAboutWorldUp) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Eye", "rotation": [0, 30, 0],
        "components": [{"type": "PlayerMouseLook"}]}]})"));
    engine.Step();
    input().AddAxisDelta("Mouse X", 60.0f / 6);
    // A negative vertical movement looks down, which is a positive x angle. Yaw about world up
    // combined with pitch about the object's own x axis leaves no roll, hence the zero z angle.
    input().AddAxisDelta("Mouse Y", -20.0f / 6);
    engine.RunFrames(200);
    Vec3 e = At("/Eye")->EulerAngles();
    EXPECT_NEAR(e.y, 90, 0.1f);  // its own 30 plus 60
    EXPECT_NEAR(e.x, 20, 0.1f);  // looking down
    EXPECT_NEAR(e.z, 0, 0.1f);
}

TEST_F(LookControllersTest, lookAtFacesItsTargetAndSwitchesItselfOffWhenTheTargetIsGone) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Turret", "components": [{"type": "LookAt", "target": "/Bird"}]},
      {"name": "Bird", "position": [10, 10, 0]}
    ]})"));
    engine.Step();
    // The turret stands at the origin, so its expected forward is simply the bird's position
    // scaled to length 1.
    ExpectNear(At("/Turret")->Forward(), Vec3{1, 1, 0}.Normalized());
    At("/Bird")->localPosition = {0, 0, -4};
    engine.Step();
    ExpectNear(At("/Turret")->Forward(), {0, 0, -1});

    engine.Destroy(At("/Bird"));
    engine.RunFrames(2);
    auto* look = At("/Turret")->Get<castaway::LookAt>();
    EXPECT_FALSE(look->enabled());
    ExpectNear(At("/Turret")->Forward(), {0, 0, -1});  // stays as it last looked
}

TEST_F(LookControllersTest, lookAtCameraFollowsTheWorldCameraUnlessItLooksOnlyOnce) {
    struct Case {
        bool onlyOnce;
        Vec3 forwardAfterTheCameraMoved;
    };
    for (const Case& c : {Case{false, {1, 0, 0}}, Case{true, {0, 0, 1}}}) {
        SCOPED_TRACE(c.onlyOnce ? "once" : "every frame");
        engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
        castaway::RegisterCharacterTypes(e.registry);
        content.Write("scenes/build.json", R"({"scenes": ["test"]})");
        content.Write("scenes/test.json", std::string(R"({"objects": [
          {"name": "Sign", "components": [{"type": "LookAtCamera", "lookOnlyOnAwake": )") +
                                              (c.onlyOnce ? "true" : "false") + R"(}]},
          {"name": "Eye", "tag": "WorldCamera", "position": [0, 0, 10], "components": [{"type": "Camera"}]}
        ]})");
        ASSERT_TRUE(e.scenes().LoadBuildList() && e.scenes().LoadSceneNow("test"));
        // The sign has to face the camera at z 10 before the camera moves; this step is where the
        // one-time look takes place. Afterwards the following sign turns to +x, while the other
        // keeps +z.
        e.Step();
        ExpectNear(e.FindByPath("/Sign")->Forward(), {0, 0, 1});
        e.FindByPath("/Eye")->localPosition = {10, 0, 0};
        e.Step();
        ExpectNear(e.FindByPath("/Sign")->Forward(), c.forwardAfterTheCameraMoved);
    }
}

}  // namespace
}  // namespace chartest
