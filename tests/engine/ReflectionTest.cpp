/*
 * Tests how a component's registered members are filled from scene JSON, set from text and called
 * by name. Sample lists its members in Reflect, and the fixture adds it to the engine's registry
 * before a scene is loaded. The scene tests pass field text to LoadBoat, then look at the Sample
 * on Boat or at the captured errors. The operation tests skip the scene: they add a Sample to an
 * object in code and go through its type's Call, which picks an overload from the arguments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using engine::Value;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One field of every kind scene data can hold, a property with a side effect and
// overloaded operations.
class Sample : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Sample";
    // The names given here are the keys in scene data, in Field and Call lookups and in the
    // expected error texts, so renaming one means changing the tests too. Both Load overloads
    // share a name, and the casts are needed because &Sample::Load alone is ambiguous. The error
    // expected for a bad Load call lists the overloads in the order they are registered here.
    static void Reflect(engine::TypeBuilder<Sample>& t) {
        t.Field("count", &Sample::count)
            .Field("speed", &Sample::speed)
            .Field("on", &Sample::on)
            .Field("title", &Sample::title)
            .Field("offset", &Sample::offset)
            .Field("tint", &Sample::tint)
            .Field("target", &Sample::target)
            .Field("recorder", &Sample::recorder)
            .Field("numbers", &Sample::numbers)
            .Field("targets", &Sample::targets)
            .Field("crate", &Sample::crate)
            .Property("level", &Sample::level, &Sample::SetLevel)
            .Op("Load", static_cast<std::string (Sample::*)(std::string, float)>(&Sample::Load))
            .Op("Load", static_cast<std::string (Sample::*)(int, float)>(&Sample::Load))
            .Op("Add", &Sample::Add)
            .Op("Describe", &Sample::Describe)
            .Op("Aim", &Sample::Aim);
    }

    int count = 0;
    float speed = 0;
    bool on = false;
    std::string title;
    engine::Vec3 offset;
    engine::Color tint;
    Ref<Object> target;
    // Scene data gives the path of an object, and the reference ends up on that object's Recorder.
    // A path to an object without one is a load error.
    Ref<Recorder> recorder;
    std::vector<int> numbers;
    std::vector<Ref<Object>> targets;
    engine::Prefab crate;

    int level() const { return level_; }
    // Counts every call, even one that leaves the level unchanged, so a test can tell that a write
    // came through here and how often. The clamp keeps level_ within 0 to 5: 9 is stored as 5.
    void SetLevel(int v) {
        ++levelSets;
        level_ = std::clamp(v, 0, 5);
    }
    int levelSets = 0;

    std::string Load(std::string scene, float) { return "by name " + scene; }
    std::string Load(int index, float) { return "by index " + std::to_string(index); }
    int Add(int a, int b) { return a + b; }
    std::string Describe() const { return title + " x" + std::to_string(count); }
    // Accepts null, so the result shows whether an object arrived.
    std::string Aim(Object* at) { return at ? "at " + at->name : "at nothing"; }

private:
    int level_ = 0;
};

class ReflectionTest : public EngineTest {
protected:
    // Sample must be registered and the prefab written before a test loads a scene that names
    // them. Only "crate" is written here; the "barrel" case relies on no such prefab existing.
    ReflectionTest() {
        engine.registry.Add<Sample>();
        content.Write("prefabs/crate.json", R"({"name": "Crate", "components": [{"type": "Recorder"}]})");
    }
    // A scene with one Sample on /Boat, given the text of its fields.
    bool LoadBoat(const std::string& fields) {
        // The raw string's line breaks matter: the Boat entry is the third line of the scene,
        // which is where the error test expects its problems. The text in fields follows a comma,
        // so it must hold at least one field. Oar comes after the component that may refer to it.
        return LoadNow("boat", R"({"objects": [
          {"name": "Dock", "components": [{"type": "Recorder"}]},
          {"name": "Boat", "components": [{"type": "Sample", )" +
                                   fields + R"(}], "children": [{"name": "Oar"}]}]})");
    }
};

TEST_F(ReflectionTest, everyKindOfFieldIsReadFromSceneData) {
    // 3.0 is accepted for an int because it has no fraction. The level of 9 is out of range on
    // purpose, to show the clamp at work.
    ASSERT_TRUE(LoadBoat(R"("count": 3.0, "speed": 2.5, "on": true, "title": "Skiff", "offset": [1, -2, 3.5],
        "tint": [0.5, 0.25, 1], "target": "/Boat/Oar", "recorder": "/Dock", "numbers": [4, 5, 6],
        "targets": ["/Dock", "/Boat/Oar"], "crate": "crate", "level": 9)"));
    auto* s = engine.Find("Boat")->Get<Sample>();
    ASSERT_NE(s, nullptr);
    Object* dock = engine.Find("Dock");
    Object* oar = engine.Find("Oar");
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_TRUE(s->on);
    EXPECT_EQ(s->title, "Skiff");
    EXPECT_EQ(s->offset, (engine::Vec3{1, -2, 3.5f}));
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(s->tint, (engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(s->target.get(), oar);  // a child built after the component: resolved once all exist
    EXPECT_EQ(s->recorder.get(), dock->Get<Recorder>());
    EXPECT_THAT(s->numbers, ElementsAre(4, 5, 6));
    ASSERT_EQ(s->targets.size(), 2u);
    EXPECT_EQ(s->targets[0].get(), dock);
    EXPECT_EQ(s->targets[1].get(), oar);
    EXPECT_EQ(s->crate.name, "crate");
    ASSERT_TRUE(s->crate);
    EXPECT_EQ(s->crate.root->name, "Crate");
    EXPECT_TRUE(s->crate.root->isTemplate());
    // The property went through its setter, once.
    EXPECT_EQ(s->level(), 5);
    EXPECT_EQ(s->levelSets, 1);
    // Only Dock's Recorder reports. The crate prefab has a Recorder too, but its root is a
    // template and wakes nothing.
    EXPECT_THAT(Take(), ElementsAre("Awake:Dock", "OnEnable:Dock"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ReflectionTest, aFieldOfTheWrongKindNamesTheFileTheObjectTheFieldAndTheProblem) {
    struct Case {
        const char* fields;
        const char* field;  // with the list entry, where the problem is in one
        const char* problem;
    };
    // Each entry has one mistake in an otherwise valid scene. The kinds are strict: 1 is not a
    // bool, 5 is not a text, and 2.5 is refused for an int rather than rounded.
    const Case cases[] = {
        {R"("count": "three")", "count", R"(expected a whole number, found "three")"},
        {R"("count": 2.5)", "count", "expected a whole number, found 2.5"},
        {R"("speed": "fast")", "speed", R"(expected a number, found "fast")"},
        {R"("on": 1)", "on", "expected true or false, found 1"},
        {R"("title": 5)", "title", "expected a text, found 5"},
        {R"("offset": [1, 2])", "offset", "expected [x, y, z], found [1,2]"},
        {R"("tint": [1, "red", 0])", "tint", "expected [r, g, b] or [r, g, b, a]"},
        {R"("target": 7)", "target", "expected the path of an object, found 7"},
        {R"("target": "/Nowhere")", "target", R"(no object at "/Nowhere")"},
        {R"("recorder": "/Boat/Oar")", "recorder", R"(object "/Boat/Oar" has no Recorder)"},
        {R"("numbers": 4)", "numbers", "expected a list, found 4"},
        {R"("numbers": [1, "x"])", "numbers[1]", R"(expected a whole number, found "x")"},
        {R"("targets": ["/Dock", "/Raft"])", "targets[1]", R"(no object at "/Raft")"},
        {R"("crate": "barrel")", "crate", R"(prefab "barrel")"},
        {R"("level": "high")", "level", R"(expected a whole number, found "high")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Drops the errors of the previous case, as the count below must be exactly one for each
        // load.
        engine.log.ClearCaptured();
        EXPECT_FALSE(LoadBoat(c.fields));
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("boat.json:3: "));  // the field's own line
        EXPECT_THAT(errors[0], HasSubstr("(/Boat)"));
        // For a bad list entry the index is part of the name, as in "Sample.numbers[1]: ".
        EXPECT_THAT(errors[0], HasSubstr(std::string("Sample.") + c.field + ": "));
        EXPECT_THAT(errors[0], HasSubstr(c.problem));
    }
}

TEST_F(ReflectionTest, aPropertySetFromTextGoesThroughItsSetter) {
    // Loading already calls the setter once, so the counts below start from 1.
    ASSERT_TRUE(LoadBoat(R"("level": 2)"));
    auto* s = engine.Find("Boat")->Get<Sample>();
    const engine::FieldInfo* f = s->type()->Field("level");
    ASSERT_NE(f, nullptr);
    std::string error;
    EXPECT_TRUE(f->parse(*s, "7", error)) << error;
    EXPECT_EQ(s->level(), 5);
    EXPECT_EQ(s->levelSets, 2);
    // The text comes from the stored value, so it is the clamped 5 and not the 7 that was parsed.
    EXPECT_EQ(f->text(*s), "5");
    EXPECT_FALSE(f->parse(*s, "lots", error));
    EXPECT_EQ(error, R"(expected a whole number, found "lots")");
    // Text that can't be parsed fails before the setter is reached, so the count stays at 2.
    EXPECT_EQ(s->levelSets, 2);
}

TEST_F(ReflectionTest, operationsArePickedByTheirArgumentsAndReturnTheirResults) {
    Object* boat = engine.CreateObject("Boat");
    auto* s = boat->Add<Sample>();
    s->title = "Skiff";
    s->count = 2;
    Object* gull = engine.CreateObject("Gull");
    struct Case {
        const char* what;
        const char* op;
        std::vector<Value> args;
        const char* result;
    };
    // The word "2" could also be a scene name, yet it goes to the index overload although the text
    // one is registered first. A word that isn't a number, such as "island-1", goes to the text
    // overload. An int also fits a float parameter, as in {2, 1}.
    const Case cases[] = {
        {"a scene name goes to the text overload",
         "Load",
         {std::string("island-1"), 1.5f},
         "by name island-1"},
        {"a whole number goes to the index overload", "Load", {2, 1.5f}, "by index 2"},
        {"whole numbers for both go to the index overload", "Load", {2, 1}, "by index 2"},
        {"console words: a scene name",
         "Load",
         {std::string("island-1"), std::string("1.5")},
         "by name island-1"},
        {"console words: a number", "Load", {std::string("2"), std::string("0.5")}, "by index 2"},
        {"an int result", "Add", {2, 3}, "5"},
        {"numbers given as words", "Add", {std::string("2"), std::string("-7")}, "-5"},
        {"a const operation", "Describe", {}, "Skiff x2"},
        {"an object argument", "Aim", {gull}, "at Gull"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value result;
        std::string error;
        ASSERT_TRUE(s->type()->Call(*s, c.op, c.args, result, error)) << error;
        // Comparing as text lets one table hold operations that return strings and ints.
        EXPECT_EQ(engine::ToText(result), c.result);
    }
    Value result;
    std::string error;
    ASSERT_TRUE(s->type()->Call(*s, "Add", std::vector<Value>{4, 5}, result, error));
    // The text comparison above can't tell 9 from "9"; std::get<int> throws unless the result
    // really holds an int.
    EXPECT_EQ(std::get<int>(result), 9);
}

TEST_F(ReflectionTest, argumentsThatFitNoOverloadGiveAClearError) {
    auto* s = engine.CreateObject("Boat")->Add<Sample>();
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* error;
    };
    // Too few arguments, a word that is no number and an extra argument all give the list of
    // accepted signatures; an unknown name has its own message. Arguments are quoted as text
    // whatever their kind, so the int 3 appears as "3".
    const Case cases[] = {
        {"Load",
         {std::string("island-1")},
         R"(Sample.Load takes (string, float) or (int, float), not ("island-1"))"},
        {"Add", {std::string("two"), 3}, R"(Sample.Add takes (int, int), not ("two", "3"))"},
        {"Describe", {1}, R"(Sample.Describe takes (), not ("1"))"},
        {"Sink", {}, "Sample has no operation 'Sink'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Value result;
        std::string error;
        EXPECT_FALSE(s->type()->Call(*s, c.op, c.args, result, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace enginetest
