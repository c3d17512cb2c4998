/*
 * Feeds keys and axes to an engine's input and checks what game code reads back. Changes take
 * effect only when the next frame runs, so a test feeds first, steps the engine, then asserts.
 * Where edges matter, a Scripted component samples the three key queries in its Update and adds
 * one short string per frame, and the whole sequence is compared. The other tests read the input
 * directly between steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Input.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class InputTest : public EngineTest {
protected:
    engine::Input& input() { return engine::Input::Of(engine); }

    // A component that notes, in its Update, what the game sees of key "w" in that frame:
    // "D" down this frame, "H" held, "U" up this frame; "-" for nothing.
    void WatchKey(const std::string& key) {
        auto* s = engine.CreateObject("Watcher")->Add<Scripted>();
        // The key is copied because the hook runs in later frames, after this call has returned.
        // The letters are joined in the fixed order D, H, U.
        s->onUpdate = [this, key](Scripted&) {
            std::string seen;
            if (input().GetKeyDown(key)) seen += "D";
            if (input().GetKey(key)) seen += "H";
            if (input().GetKeyUp(key)) seen += "U";
            frames.push_back(seen.empty() ? "-" : seen);
        };
    }

    std::vector<std::string> frames;
};

TEST_F(InputTest, keyEdgesShowInExactlyTheFrameAfterTheyWereFed) {
    struct Case {
        const char* name;
        // The outer list has one entry per frame and the inner one the events fed before it, in
        // order; an empty inner list is a frame without new input.
        std::vector<std::vector<std::pair<const char*, bool>>> fedBeforeEachFrame;
        std::vector<std::string> seen;
    };
    // In the last case w is already held when a release and a press arrive before frame two: both
    // edges show and the key ends up down, giving "DHU", and the third frame has only "H".
    const std::vector<Case> cases = {
        {"press, hold, release", {{{"w", true}}, {}, {}, {{"w", false}}, {}}, {"DH", "H", "H", "U", "-"}},
        {"a tap inside one frame is down, held and up in that frame",
         {{{"w", true}, {"w", false}}, {}},
         {"DHU", "-"}},
        {"a repeated press while held is no second edge",
         {{{"w", true}}, {{"w", true}}, {{"w", false}}},
         {"DH", "H", "U"}},
        {"names are case-insensitive", {{{"W", true}}, {{"w", false}}}, {"DH", "U"}},
        {"release and press again before one frame stays held with a new down edge",
         {{{"w", true}}, {{"w", false}, {"w", true}}, {}},
         {"DH", "DHU", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case keeps a key left down, as in the last case, and the earlier
        // watcher, which refers to locals of its own round, out of the next one.
        engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
        auto& in = engine::Input::Of(e);
        std::vector<std::string> seen;
        auto* s = e.CreateObject("Watcher")->Add<Scripted>();
        s->onUpdate = [&](Scripted&) {
            std::string f;
            if (in.GetKeyDown("w")) f += "D";
            if (in.GetKey("w")) f += "H";
            if (in.GetKeyUp("w")) f += "U";
            seen.push_back(f.empty() ? "-" : f);
        };
        for (const auto& fed : c.fedBeforeEachFrame) {
            for (auto [key, down] : fed) in.SetKey(key, down);
            e.Step();
        }
        EXPECT_THAT(seen, ElementsAreArray(c.seen));
    }
}

TEST_F(InputTest, aKeyPressedDuringAFrameCountsFromTheNextFrameForEveryone) {
    // The presser updates before the watcher, as a touch control's handler might.
    auto* presser = engine.CreateObject("Presser")->Add<Scripted>();
    // frameCount is 1 in the first frame, so the key is set once, in the frame for which the
    // watcher is expected to note "-".
    presser->onUpdate = [this](Scripted&) {
        if (engine.time.frameCount == 1) input().SetKey("space", true);
    };
    WatchKey("space");
    engine.RunFrames(3);
    EXPECT_THAT(frames, ElementsAre("-", "DH", "H"));
}

TEST_F(InputTest, betweenFramesReadsShowTheLastFrameUntilTheNextOneRuns) {
    engine.Step();
    input().SetKey("e", true);
    EXPECT_FALSE(input().GetKey("e"));
    engine.Step();
    EXPECT_TRUE(input().GetKeyDown("e"));
    input().SetKey("e", false);
    EXPECT_TRUE(input().GetKey("e"));  // the release belongs to the next frame
    engine.Step();
    EXPECT_TRUE(input().GetKeyUp("e"));
    EXPECT_FALSE(input().GetKey("e"));
}

TEST_F(InputTest, heldAxesKeepTheirValueAndMovementLastsOneFrame) {
    input().SetAxis("Horizontal", 0.5f);
    input().AddAxisDelta("Mouse X", 2);
    // Deltas add up within a frame, 2 + 1.5 = 3.5, and drop to 0 in the next one, where nothing
    // was added.
    input().AddAxisDelta("Mouse X", 1.5f);
    engine.Step();
    EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 3.5f);
    engine.Step();
    EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input().GetAxis("Unknown"), 0);
}

TEST_F(InputTest, movementKeysPushTheirAxesAndOppositeKeysCancel) {
    struct Case {
        std::vector<const char*> held;
        float vertical, horizontal;
    };
    // "w" and "up" together give 1, not 2, while "w" and "s" give 1 - 1 = 0.
    const std::vector<Case> cases = {
        {{"w"}, 1, 0},  {{"w", "up"}, 1, 0}, {{"w", "s"}, 0, 0},
        {{"a"}, 0, -1}, {{"s", "d"}, -1, 1}, {{}, 0, 0},
    };
    for (const Case& c : cases) {
        // All rows share one engine, so the keys of the row before must go first; release and new
        // presses take effect in the same step.
        input().ReleaseAll();
        for (const char* k : c.held) input().SetKey(k, true);
        engine.Step();
        std::string keys;
        for (const char* k : c.held) keys += std::string(k) + " ";
        SCOPED_TRACE(keys);
        EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), c.horizontal);
    }
}

TEST_F(InputTest, releaseAllLetsGoOfKeysAndAxesInTheNextFrame) {
    input().SetKey("left shift", true);
    input().SetAxis("Vertical", 1);
    engine.Step();
    input().ReleaseAll();
    engine.Step();
    EXPECT_TRUE(input().GetKeyUp("left shift"));
    EXPECT_FALSE(input().GetKey("left shift"));
    EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 0);
}

TEST_F(InputTest, onlyTheKeyboardsAndMousesOwnKeysAndBoundAxesAreNames) {
    struct Case {
        const char* name;
        bool key;
    };
    // The ranges end at f12 and mouse 2, and the space is part of a name, so "Left Shift" passes
    // and "leftshift" doesn't.
    const Case keys[] = {
        {"w", true},          {"W", true},        {"7", true},        {"space", true},   {"Left Shift", true},
        {"right ctrl", true}, {"f12", true},      {"keypad 3", true}, {"mouse 0", true}, {"mouse 2", true},
        {"escape", true},     {"/", true},        {"", false},        {"spcae", false},  {"leftshift", false},
        {"f13", false},       {"mouse 3", false}, {"mouse", false},   {"ww", false},     {"keypad", false},
    };
    for (const Case& c : keys) EXPECT_EQ(engine::Input::IsKeyName(c.name), c.key) << '"' << c.name << '"';

    EXPECT_TRUE(input().IsAxisName("Horizontal"));
    EXPECT_TRUE(input().IsAxisName("Vertical"));
    EXPECT_TRUE(input().IsAxisName("Mouse X"));
    EXPECT_FALSE(input().IsAxisName("horizontal"));  // axes keep their case, as the game reads them
    EXPECT_FALSE(input().IsAxisName("Throttle"));
    input().BindAxisKeys("Throttle", "r", "f");
    EXPECT_TRUE(input().IsAxisName("Throttle"));
}

TEST_F(InputTest, eachEngineHasItsOwnInput) {
    engine::Engine other(engine::EngineOptions{.contentDir = content.path()});
    input().SetKey("q", true);
    engine.Step();
    // The other engine runs a frame too, so its key is up because nothing was fed to it, not
    // because no frame has passed.
    other.Step();
    EXPECT_TRUE(input().GetKey("q"));
    EXPECT_FALSE(engine::Input::Of(other).GetKey("q"));
}

}  // namespace
}  // namespace enginetest
