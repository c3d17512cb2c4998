/*
 * Tests three components that switch other objects on and off: one by distance, one at load with a
 * delayed second group, one on the first frame. Each test loads a small scene, lets frames or
 * seconds pass, and reads the switch state of objects found by path.
 */
#include <string>
#include <vector>

#include "CharacterFixture.h"

namespace chartest {
namespace {

using SwitchesTest = CharacterTest;

// True if the object and its parents are on; a path that finds nothing reads as off instead of
// crashing the test.
bool Active(Object* o) { return o && o->isOnInTree(); }

TEST_F(SwitchesTest,
       theDistanceSwitchTurnsEverythingBelowItOnInsideThirtyOffBeyondThirtyFiveAndHoldsBetween) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Ruins", "components": [{"type": "Test", "Player": "/Walker"}],
       "children": [{"name": "Wall", "children": [{"name": "Torch"}]}, {"name": "Gate"}]},
      {"name": "Walker", "position": [0, 0, 32]}
    ]})"));
    struct Step {
        float distance;
        // Expected state after the walker has stood at `distance` for one frame.
        bool on;
    };
    // Starting on, inside the band: stays on; then out, back into the band, in, and into the band again.
    const std::vector<Step> walk = {{32, true}, {36, false},   {33, false},
                                    {29, true}, {34.9f, true}, {35.1f, false}};
    // The order matters, because between 30 and 35 the result depends on the step before: 33
    // follows 36 and stays off, while 34.9 follows 29 and stays on.
    for (const Step& s : walk) {
        SCOPED_TRACE(s.distance);
        At("/Walker")->localPosition = {0, 0, s.distance};
        engine.Step();
        for (const char* path : {"/Ruins/Wall", "/Ruins/Wall/Torch", "/Ruins/Gate"}) {
            EXPECT_EQ(Active(At(path)), s.on) << path;
            // Every descendant is switched itself, not only hidden through its parent.
            EXPECT_EQ(At(path)->isOn(), s.on) << path;
        }
        // The object carrying the switch stays on itself; what lies below it is switched.
        EXPECT_TRUE(Active(At("/Ruins")));
    }
}

TEST_F(SwitchesTest, enableObjectBringsUpTheWorldAtOnceAndTheDelayedObjectsFiveSecondsLater) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Loader", "components": [{"type": "EnableObject", "environment": "/Environment",
        "gamePlay": "/GamePlay", "delayEnable": ["/Birds", "/Waves"]}]},
      {"name": "Environment", "active": false},
      {"name": "GamePlay", "active": false},
      {"name": "Birds", "active": false},
      {"name": "Waves", "active": false}
    ]})"));
    // Read straight after loading, before the test runs any time.
    EXPECT_TRUE(Active(At("/Environment")));
    EXPECT_TRUE(Active(At("/GamePlay")));
    // 4.9 s falls just short of the five-second delay, and the next 0.2 s carries the clock to 5.1
    // s.
    RunSeconds(4.9);
    EXPECT_FALSE(Active(At("/Birds")));
    RunSeconds(0.2);
    EXPECT_TRUE(Active(At("/Birds")));
    EXPECT_TRUE(Active(At("/Waves")));
}

TEST_F(SwitchesTest, enableObjectWithoutAnEnvironmentSaysSoAndStillDoesTheRest) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Loader", "components": [{"type": "EnableObject", "gamePlay": "/GamePlay", "delayEnable": ["/Birds"]}]},
      {"name": "GamePlay", "active": false},
      {"name": "Birds", "active": false}
    ]})"));
    // The message names the component and the path of its object, so the unset field can be found
    // in the scene.
    EXPECT_TRUE(engine.log.Contains("EnableObject on '/Loader': environment is not set"));
    EXPECT_TRUE(Active(At("/GamePlay")));
    RunSeconds(5.1);
    EXPECT_TRUE(Active(At("/Birds")));
}

TEST_F(SwitchesTest, disableAtStartLetsTheObjectsWakeThenSwitchesThemOffBeforeTheFirstFrame) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Setup", "components": [{"type": "DisableAtStart", "m_Objects": ["/Tutorial", "/Hints"]}]},
      {"name": "Tutorial"},
      {"name": "Hints"},
      {"name": "Hud"}
    ]})"));
    EXPECT_TRUE(Active(At("/Tutorial")));
    engine.Step();
    // A single frame is enough, and Hud, which is not in the list, stays on.
    EXPECT_FALSE(Active(At("/Tutorial")));
    EXPECT_FALSE(Active(At("/Hints")));
    EXPECT_TRUE(Active(At("/Hud")));
}

}  // namespace
}  // namespace chartest
