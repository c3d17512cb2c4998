/*
 * Checks how scenes written as JSON are loaded: at once, at the end of a frame, or in the
 * background over several frames. The tests watch the order in which the old scene's components go
 * and the new ones come, the scene-change signal, the clocks and the log. They also cover objects
 * kept across scenes, prefab copies with overrides, and broken files, which must leave the current
 * scene as it was. Components note their calls in a shared list that Take hands over and empties,
 * so a test calls it to discard earlier lines before the part it checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives each test three scenes on the build list and a record of the switches between them. No
// scene is loaded yet, so each test picks its own starting point.
class SceneLoadTest : public EngineTest {
protected:
    SceneLoadTest() {
        // The order of these additions sets the build indices, which the tests rely on: beach is 0
        // and jungle is 1.
        AddScene("beach",
                 R"({"objects": [{"name": "Sand", "components": [{"type": "Recorder", "updates": true}]}]})");
        AddScene("jungle",
                 R"({"objects": [{"name": "Vine", "components": [{"type": "Recorder", "updates": true}]}],
                               "settings": {"fog": true}})");
        std::string many;
        // Builds Rock0 to Rock29, with a comma before each one but the first. The number matters:
        // it is large enough to spread a background load over several frames.
        for (int i = 0; i < 30; ++i)
            many += std::string(i ? ", " : "") + R"({"name": "Rock)" + std::to_string(i) +
                    R"(", "components": [{"type": "Recorder"}]})";
        AddScene("quarry", R"({"objects": [)" + many + "]}");
        changes = engine.scenes().activeSceneChanged.Connect([this](engine::Scene& from, engine::Scene& to) {
            switches.push_back(from.name + ">" + to.name);
        });
    }

    std::string Active() { return engine.scenes().activeScene().name; }

    engine::Connection changes;
    // One "old>new" entry for each switch. The names are joined into a new string at the moment of
    // the signal, so nothing here refers to a scene that has since gone.
    std::vector<std::string> switches;
};

TEST_F(SceneLoadTest, loadSceneNowReplacesTheSceneAndRaisesTheChange) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("beach"));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("jungle"));
    EXPECT_EQ(Active(), "jungle");
    EXPECT_EQ(engine.scenes().activeScene().buildIndex, 1);
    EXPECT_EQ(engine.scenes().activeScene().settings.value("fog", false), true);
    // The first switch starts from "Untitled", the scene an engine has before any is loaded.
    EXPECT_THAT(switches, ElementsAre("Untitled>beach", "beach>jungle"));
    // The old scene's objects are disabled and destroyed before the new ones wake. No Start
    // appears because no frame has run.
    EXPECT_THAT(Take(), ElementsAre("Awake:Sand", "OnEnable:Sand", "OnDisable:Sand", "OnDestroy:Sand",
                                    "Awake:Vine", "OnEnable:Vine"));
    EXPECT_EQ(engine.Find("Sand"), nullptr);
    EXPECT_TRUE(engine.log.Contains("Scene 'jungle' loaded"));
}

TEST_F(SceneLoadTest, loadSceneSwitchesAtTheEndOfTheFrameAndRestartsTheLevelClock) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("beach"));
    engine.RunFrames(3, 0.25f);
    Take();
    switches.clear();
    EXPECT_DOUBLE_EQ(engine.time.timeSinceLevelLoad, 0.75);

    // True here means only that the request was accepted: the active scene stays the same until
    // the frame ends.
    ASSERT_TRUE(engine.scenes().LoadScene(1));  // jungle, by build index
    EXPECT_EQ(Active(), "beach");
    engine.Step(0.25f);
    // Sand still gets its update in this frame and is taken down afterwards. Vine wakes at the end
    // of the frame, so its Start has to wait for the next one.
    EXPECT_THAT(Take(), ElementsAre("Update:Sand", "OnDisable:Sand", "OnDestroy:Sand", "Awake:Vine",
                                    "OnEnable:Vine"));
    EXPECT_EQ(Active(), "jungle");
    EXPECT_THAT(switches, ElementsAre("beach>jungle"));
    EXPECT_DOUBLE_EQ(engine.time.timeSinceLevelLoad, 0);
    engine.Step(0.25f);
    EXPECT_THAT(Take(), ElementsAre("Start:Vine", "Update:Vine"));
    EXPECT_DOUBLE_EQ(engine.time.timeSinceLevelLoad, 0.25);
    // Five frames of 0.25 s make 1.25 s. The switch resets only the level clock, not the overall
    // time.
    EXPECT_DOUBLE_EQ(engine.time.time, 1.25);
}

TEST_F(SceneLoadTest, aBackgroundLoadReportsRisingProgressAndSwitchesWhenDone) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("beach"));
    auto op = engine.scenes().LoadSceneAsync("quarry");
    ASSERT_NE(op, nullptr);
    int completions = 0;
    // Connected before the first Step, so a completion can't be missed however soon it comes.
    const engine::Connection listening =
        op->completed.Connect([&](engine::AsyncOperation&) { ++completions; });
    EXPECT_EQ(op->progress(), 0);

    std::vector<float> progress;
    int framesWithOldScene = 0;
    // Ends as soon as the load is done; the limit of 20 keeps a load that never finishes from
    // hanging the test.
    for (int i = 0; i < 20 && !op->isDone(); ++i) {
        engine.Step();
        progress.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_EQ(Active(), "beach");
            ++framesWithOldScene;
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Active(), "quarry");
    // 30 objects at 8 a frame: three frames in progress, the fourth finishes.
    EXPECT_EQ(framesWithOldScene, 3);
    ASSERT_EQ(progress.size(), 4u);
    // Leaves out the last entry, which must be exactly 1. The ones before it must rise strictly
    // and stay below 1, so a caller can't take a load in progress for a finished one.
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress[i], i ? progress[i - 1] : 0.0f);
        EXPECT_LT(progress[i], 1.0f);
    }
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_NE(engine.Find("Rock29"), nullptr);
    // The old scene kept playing while the new one was built.
    auto lines = Take();
    // Three frames in progress and the finishing one: the switch comes after that frame's updates,
    // so Sand is updated in it as well.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Update:Sand"), 4);
}

TEST_F(SceneLoadTest, aSwitchAtOnceCancelsABackgroundLoadUnderWay) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("beach"));
    auto op = engine.scenes().LoadSceneAsync("quarry");
    ASSERT_NE(op, nullptr);
    // One frame builds only part of the 30 objects, so the load is really under way when the other
    // scene comes in.
    engine.Step();
    ASSERT_FALSE(op->isDone());

    ASSERT_TRUE(engine.scenes().LoadSceneNow("jungle"));
    // A cancelled load counts as done and failed together, so code that waits for isDone doesn't
    // wait forever and can still tell the two outcomes apart.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // More frames than the whole quarry would need, so a load that was still going on in secret
    // would show.
    engine.RunFrames(10);
    EXPECT_EQ(Active(), "jungle");  // the quarry never replaces it
}

TEST_F(SceneLoadTest, objectsMarkedToSurviveOutliveTheSceneAndAreStillFound) {
    ASSERT_TRUE(LoadNow("camp", R"({"objects": [
      {"name": "Keeper", "components": [{"type": "Recorder"}], "children": [{"name": "Hidden", "active": false}]},
      {"name": "Pack", "children": [{"name": "Map", "components": [{"type": "Recorder"}]}]}
    ]})"));
    // Marking a root keeps its whole subtree, including the child "Hidden", which is switched off.
    engine.KeepAcrossScenes(engine.Find("Keeper"));
    engine.KeepAcrossScenes(engine.Find("Map"));  // not a root: moved to the root with a warning
    EXPECT_TRUE(engine.log.Contains("KeepAcrossScenes only works for root objects: '/Pack/Map'"));
    Take();

    ASSERT_TRUE(engine.scenes().LoadSceneNow("beach"));
    // Only Sand's lines appear: the kept objects are neither disabled nor destroyed, and they
    // don't wake a second time.
    EXPECT_THAT(Take(), ElementsAre("Awake:Sand", "OnEnable:Sand"));
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_NE(engine.Find("/Map"), nullptr);
    // Only the marked child was moved out; its former parent stayed in the old scene and went with
    // it.
    EXPECT_EQ(engine.Find("Pack"), nullptr);
    ASSERT_NE(engine.FindByPath("/Keeper/Hidden"), nullptr);
    // Kept objects belong to a scene of their own and not to the active one, which is why
    // replacing the active scene leaves them alone.
    EXPECT_EQ(engine.Find("Keeper")->scene(), &engine.scenes().survivors());
    // A second load shows that the mark lasts beyond a single switch.
    engine.scenes().LoadSceneNow("jungle");
    EXPECT_NE(engine.FindByPath("/Keeper/Hidden"), nullptr);
}

TEST_F(SceneLoadTest, anUnknownSceneLogsWhyAndKeepsTheCurrentScene) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("beach"));
    Take();
    switches.clear();
    EXPECT_FALSE(engine.scenes().LoadSceneNow("volcano"));
    EXPECT_FALSE(engine.scenes().LoadScene("volcano"));
    EXPECT_EQ(engine.scenes().LoadSceneAsync("volcano"), nullptr);
    // Only three scenes have been added, so index 7 is past the end of the list.
    EXPECT_FALSE(engine.scenes().LoadScene(7));
    EXPECT_TRUE(engine.log.Contains(
        "Scene 'volcano' couldn't be loaded because it has not been added to the build list"));
    EXPECT_TRUE(engine.log.Contains(
        "Scene with build index 7 couldn't be loaded because it is not in the build list"));
    // Shows that none of the refused requests was left waiting for the end of a frame. It is also
    // beach's first frame, hence Sand's Start below.
    engine.Step();
    EXPECT_EQ(Active(), "beach");
    EXPECT_THAT(Take(), ElementsAre("Start:Sand", "Update:Sand"));
    EXPECT_TRUE(switches.empty());
}

TEST_F(SceneLoadTest, aPrefabCopySetsFieldsOfItsOwnComponentsThroughAnOverride) {
    content.Write("prefabs/barrel.json",
                  R"({"name": "Barrel", "components": [{"type": "Recorder", "label": "empty"}]})");
    // Three copies of one prefab: Rum changes the component it got from the prefab, Water names
    // the same type without "override", and Plain changes nothing. Plain comes last, so a change
    // that leaked into the template would show there.
    AddScene("yard", R"({"objects": [
        {"prefab": "barrel", "name": "Rum", "components": [{"type": "Recorder", "override": true, "label": "rum"}]},
        {"prefab": "barrel", "name": "Water", "components": [{"type": "Recorder", "label": "second"}]},
        {"prefab": "barrel", "name": "Plain"}]})");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("yard"));
    auto labels = [&](const char* path) {
        std::vector<std::string> out;
        for (auto* r : engine.FindByPath(path)->GetAll<Recorder>()) out.push_back(r->label);
        return out;
    };
    // A single label proves that the override changed the existing component and added no second
    // one.
    EXPECT_THAT(labels("/Rum"), ElementsAre("rum"));
    EXPECT_THAT(labels("/Water"), ElementsAre("empty", "second")) << "without it a component is added";
    EXPECT_THAT(labels("/Plain"), ElementsAre("empty")) << "the template keeps its own value";
}

TEST_F(SceneLoadTest, aPrefabCopysOwnChildTakesSettingsAndComponentsThroughAnOverride) {
    content.Write("prefabs/cart.json", R"({"name": "Cart", "children": [
        {"name": "Wheel"}, {"name": "Seat", "active": false}, {"name": "Lamp"}]})");
    // Seat is matched by name to the child that the prefab already has. Flag has no such mark and
    // is added.
    AddScene("yard", R"({"objects": [
        {"prefab": "cart", "name": "Mine", "children": [
          {"name": "Seat", "override": true, "position": [0, 2, 0], "components": [{"type": "Recorder", "label": "seat"}],
           "children": [{"name": "Cushion"}]},
          {"name": "Flag"}]},
        {"prefab": "cart", "name": "Plain"}]})");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("yard"));
    Object* mine = engine.FindByPath("/Mine");
    // Wheel, Seat and Lamp come from the prefab and Flag is new, which makes 4. Seat keeps its
    // place at index 1 and Flag goes to the end.
    ASSERT_EQ(mine->childCount(), 4) << "the overriding child adds no object; a plain one is added";
    EXPECT_EQ(mine->GetChild(1)->name, "Seat");
    EXPECT_FALSE(mine->GetChild(1)->isOn()) << "what the override leaves unsaid stays the prefab's";
    EXPECT_EQ(mine->GetChild(1)->localPosition.y, 2);
    ASSERT_NE(mine->GetChild(1)->Get<Recorder>(), nullptr);
    EXPECT_EQ(mine->GetChild(1)->Get<Recorder>()->label, "seat");
    EXPECT_NE(engine.FindByPath("/Mine/Seat/Cushion"), nullptr);
    EXPECT_EQ(mine->GetChild(3)->name, "Flag");
    EXPECT_EQ(engine.FindByPath("/Plain/Seat")->Get<Recorder>(), nullptr) << "the template is untouched";

    // The prefab has no child "Sail". An override without a match fails the whole load instead of
    // quietly adding an object.
    AddScene("bad", R"({"objects": [{"prefab": "cart", "children": [{"name": "Sail", "override": true}]}]})");
    EXPECT_FALSE(engine.scenes().LoadSceneNow("bad"));
    EXPECT_TRUE(engine.log.Contains("no child \"Sail\" to override"));
}

TEST_F(SceneLoadTest, aBrokenSceneFileNamesTheFileThePlaceAndTheProblemAndTheSceneStays) {
    content.Write("prefabs/barrel.json", R"({"name": "Barrel", "components": [{"type": "Recorder"}]})");
    struct Case {
        const char* what;
        std::string text;
        // Pieces that must all occur in the one error message, in whatever order: the file, the
        // place in it and the problem.
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"a JSON syntax error",
         "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
         {"bad.json:2:16: ", "syntax error"}},
        {"an unknown component type",
         R"({"objects": [{"name": "Raft", "children": [{"name": "Sail", "components": [{"type": "Sial"}]}]}]})",
         {"bad.json: ", "(/Raft/Sail)", R"(unknown component type "Sial")"}},
        {"an unknown field",
         R"({"objects": [{"name": "Raft", "components": [{"type": "Recorder", "lable": "x"}]}]})",
         {"bad.json: ", "(/Raft)", R"(unknown field "lable" of Recorder (fields: label, updates))"}},
        {"a field of the wrong type",
         R"({"objects": [{"name": "Raft", "components": [{"type": "Recorder", "updates": "yes"}]}]})",
         {"bad.json: ", "(/Raft)", "Recorder.updates", R"(expected true or false, found "yes")"}},
        {"a reference to a missing path",
         R"({"objects": [{"name": "Raft", "components": [{"type": "Button", "onClick": [
             {"target": "/Raft/Mast", "component": "Object", "op": "SwitchOn", "args": [false]}]}]}]})",
         {"bad.json: ", "(/Raft)", "Button.onClick", R"(no object at "/Raft/Mast")"}},
        {"an action whose component is not a name",
         R"({"objects": [{"name": "Raft", "components": [{"type": "Button", "onClick": [
             {"target": "/Raft", "component": 7, "op": "Click"}]}]}]})",
         {"bad.json: ", "(/Raft)", "Button.onClick", "\"component\""}},
        {"an object without a name",
         R"({"objects": [{"name": "Raft", "children": [{"tag": "x"}]}]})",
         {"bad.json: ", "objects[0].children[0]", R"(an object needs a "name")"}},
        {"a prefab copy with a bad layer",
         R"({"objects": [{"prefab": "barrel", "layer": 40}]})",
         {"bad.json: ", "/Barrel", R"("layer" must be a whole number from 0 to 31)"}},
        {"a missing prefab",
         R"({"objects": [{"name": "Raft", "children": [{"prefab": "boat"}]}]})",
         {"bad.json: ", R"(prefab "boat")", "cannot be read"}},
        {"a number outside double range",
         R"({"objects": [{"name": "Raft", "components": [{"type": "Recorder", "label": 1e400}]}]})",
         {"bad.json: ", "number overflow"}},
        {"a position ten thousand kilometres out",
         R"({"objects": [{"name": "Raft", "position": [0, 0, 1e7]}]})",
         {"bad.json: ", "(/Raft)", "within -1000000 to 1000000"}},
        {"a field past float range",
         R"({"objects": [{"name": "Raft", "components": [{"type": "Slider", "maxValue": 1e39}]}]})",
         {"bad.json: ", "within float range"}},
        {"nesting a hundred thousand deep",
         "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         {"bad.json:1:", "nested deeper than"}},
        {"an override of a component the copy lacks",
         R"({"objects": [{"prefab": "barrel", "components": [{"type": "Button", "override": true}]}]})",
         {"bad.json: ", "/Barrel", "no Button on the object to override"}},
    };
    // Loaded once for all cases: each failure has to leave this scene intact for the next one.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("beach"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddScene("bad", c.text);
        Take();
        // Errors of earlier cases would otherwise be counted again below.
        engine.log.ClearCaptured();
        switches.clear();
        EXPECT_FALSE(engine.scenes().LoadSceneNow("bad"));
        auto errors = Errors();
        // One failure makes one message, not a chain of follow-ups. It is an ASSERT because
        // errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("Scene 'bad' couldn't be loaded: "));
        for (const auto& s : c.says) EXPECT_THAT(errors[0], HasSubstr(s));
        EXPECT_EQ(Active(), "beach");
        EXPECT_TRUE(switches.empty());

        // The same at the end of a frame; the game goes on with the scene it had.
        engine.log.ClearCaptured();
        // The result isn't checked, because it depends on the case whether the problem is already
        // known at this point.
        engine.scenes().LoadScene(
            "bad");  // a syntax error is found at once, the rest at the end of the frame
        engine.RunFrames(2);
        EXPECT_EQ(Active(), "beach");
        auto lines = Take();
        // The new scene has to be found faulty before the old one is touched, so nothing of beach
        // may have been destroyed.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnDestroy:Sand"), 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Update:Sand"), 2);
        // Found at once or at the end of the frame, the problem is reported once; the second frame
        // doesn't try the load again.
        EXPECT_EQ(Errors().size(), 1u);
    }
}

}  // namespace
}  // namespace enginetest
