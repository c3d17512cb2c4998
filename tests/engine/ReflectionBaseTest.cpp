/*
 * Checks how the engine's type registry passes a component's reflected fields and operations down
 * to the types that name it as their base. The fixture registers three small component types
 * through their static Reflect functions before each test body runs. The tests then read the
 * resulting TypeInfo by type name, or reach it through a live component's type(), and use it to
 * load scene data, call operations, parse and print fields, and clone objects. The replaced names
 * matter most: an access through the derived type has to land on the derived version, which is
 * seen by the speed being clamped or by the returned text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using engine::Value;
using ::testing::ElementsAre;

// Three generations: a hull, a trawler that names the hull as its base, and a factory
// trawler that names only the trawler. The trawler replaces one of the hull's operations
// (hidden, not virtual, so only the registry can route to it) and one of its fields (a
// property with a clamp in place of the plain field).
class Hull : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Hull";
    static void Reflect(engine::TypeBuilder<Hull>& t) {
        t.Field("length", &Hull::length)
            .Field("speed", &Hull::speed)
            .Field("mooring", &Hull::mooring)
            .Op("Name", &Hull::Name)
            .Op("Load", &Hull::Load);
    }
    float length = 0;
    int speed = 0;
    Ref<Object> mooring;
    std::string Name() const { return "hull"; }
    // Returns the running total, not the amount just added, so a caller's expected result depends
    // on the calls made before it on the same object.
    int Load(int crates) {
        cargo += crates;
        return cargo;
    }
    int cargo = 0;
};

class Trawler : public Hull {
public:
    static constexpr std::string_view TypeName = "Trawler";
    static void Reflect(engine::TypeBuilder<Trawler>& t) {
        // The names "speed" and "Name" are already registered by the hull, which makes these two
        // entries replacements; "nets" is new and adds to the list.
        t.Base<Hull>()
            .Field("nets", &Trawler::nets)
            .Property("speed", &Trawler::Speed, &Trawler::SetSpeed)
            .Op("Name", &Trawler::Name);
    }
    int nets = 0;
    int Speed() const { return speed; }
    // Limits the top end and leaves lower values alone: 30 becomes 12, while 5 stays 5. The number
    // is stored in the hull's own speed member, so the trawler has no second copy.
    void SetSpeed(int v) { speed = std::min(v, 12); }
    std::string Name() const { return "trawler"; }
};

class FactoryTrawler : public Trawler {
public:
    static constexpr std::string_view TypeName = "FactoryTrawler";
    static void Reflect(engine::TypeBuilder<FactoryTrawler>& t) {
        // Names the direct base and nothing further up; the hull's members have to arrive by way
        // of the trawler's registration.
        t.Base<Trawler>().Field("freezers", &FactoryTrawler::freezers);
    }
    int freezers = 0;
};

class ReflectionBaseTest : public EngineTest {
protected:
    // Runs from base to derived, so each Base<> call refers to a type that has already been added.
    ReflectionBaseTest() {
        engine.registry.Add<Hull>();
        engine.registry.Add<Trawler>();
        engine.registry.Add<FactoryTrawler>();
    }
    // The name must belong to a registered type, since the result of Find is dereferenced to give
    // a reference.
    const engine::TypeInfo& Type(std::string_view name) { return *engine.registry.Find(name); }
    // Keeps the registry's order, because the tests compare positions as well as names.
    static std::vector<std::string> FieldNames(const engine::TypeInfo& t) {
        std::vector<std::string> out;
        for (auto& f : t.fields) out.push_back(f.name);
        return out;
    }
};

TEST_F(ReflectionBaseTest, derivedTypesListTheirBasesFieldsFirstWithReplacementsInPlace) {
    // "speed" stays second although the trawler registers it anew, after its own "nets"; a
    // replacement takes over the slot of the entry it replaces.
    EXPECT_THAT(FieldNames(Type("Trawler")), ElementsAre("length", "speed", "mooring", "nets"));
    EXPECT_THAT(FieldNames(Type("FactoryTrawler")),
                ElementsAre("length", "speed", "mooring", "nets", "freezers"));
    // The list holds the whole chain, nearest base first, and not just the base named in Reflect.
    EXPECT_THAT(Type("FactoryTrawler").bases, ElementsAre("Trawler", "Hull"));
    EXPECT_TRUE(Type("FactoryTrawler").IsA("Hull"));
    EXPECT_FALSE(Type("Hull").IsA("Trawler"));
    // The replaced operation is there once, not beside the hull's.
    auto names = [](const engine::TypeInfo& t) {
        // Counts matches where a search would stop at the first one and miss a leftover duplicate.
        return std::count_if(t.operations.begin(), t.operations.end(),
                             [](const engine::OpInfo& o) { return o.name == "Name"; });
    };
    EXPECT_EQ(names(Type("Trawler")), 1);
    EXPECT_EQ(names(Type("FactoryTrawler")), 1);
}

TEST_F(ReflectionBaseTest, sceneDataSetsABasesFieldsOnADerivedComponent) {
    ASSERT_TRUE(LoadNow("harbour", R"({"objects": [
      {"name": "Buoy"},
      {"name": "Boat", "components": [
        {"type": "FactoryTrawler", "length": 42.5, "mooring": "/Buoy", "speed": 30, "nets": 3, "freezers": 2}]}]})"));
    auto* boat = engine.Find("Boat")->Get<FactoryTrawler>();
    ASSERT_NE(boat, nullptr);
    EXPECT_FLOAT_EQ(boat->length, 42.5f);
    EXPECT_EQ(boat->mooring.get(), engine.Find("Buoy"));
    EXPECT_EQ(boat->speed, 12);  // through the trawler's setter, not the hull's plain field
    EXPECT_EQ(boat->nets, 3);
    EXPECT_EQ(boat->freezers, 2);
    EXPECT_TRUE(Errors().empty());
    // Asked for by a base's name, the derived component answers; its own name comes first.
    EXPECT_EQ(engine.Find("Boat")->Get("Hull"), boat);
    EXPECT_EQ(engine.Find("Boat")->Get("Trawler"), boat);
    EXPECT_EQ(engine.Find("Boat")->Get("Recorder"), nullptr);
    // The trawler is added first and is also a hull, yet the lookup has to return the plain hull:
    // an exact type match wins over an earlier derived one.
    Object* both = engine.CreateObject("Both");
    both->Add<Trawler>();
    auto* plain = both->Add<Hull>();
    EXPECT_EQ(both->Get("Hull"), plain);
}

TEST_F(ReflectionBaseTest, basesOperationsAndFieldsWorkThroughTheDerivedType) {
    auto* boat = engine.CreateObject("Boat")->Add<FactoryTrawler>();
    const engine::TypeInfo& t = *boat->type();
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* result;
    };
    // The cases share one boat and run in order, so the Load results build on each other: 0 + 3
    // gives "3", then the text "4" is converted to a number and 3 + 4 gives "7".
    const Case cases[] = {
        {"Name", {}, "trawler"},
        {"Load", {3}, "3"},
        {"Load", {std::string("4")}, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Value result;
        std::string error;
        ASSERT_TRUE(t.Call(*boat, c.op, c.args, result, error)) << error;
        EXPECT_EQ(engine::ToText(result), c.result);
    }
    std::string error;
    const engine::FieldInfo* length = t.Field("length");
    ASSERT_NE(length, nullptr);
    ASSERT_TRUE(length->parse(*boat, "7.5", error)) << error;
    EXPECT_FLOAT_EQ(boat->length, 7.5f);
    EXPECT_EQ(length->text(*boat), "7.5");
    // Looked up through the derived type, the field is the trawler's property, so parsing "99"
    // runs SetSpeed and stores 12.
    ASSERT_TRUE(t.Field("speed")->parse(*boat, "99", error)) << error;
    EXPECT_EQ(boat->speed, 12);
    Value result;
    // The message names the type the call was made on, not the base at which the search ended.
    EXPECT_FALSE(t.Call(*boat, "Sink", {}, result, error));
    EXPECT_EQ(error, "FactoryTrawler has no operation 'Sink'");
}

TEST_F(ReflectionBaseTest, aCopyKeepsTheBasesFieldsAndPointsTheirReferencesIntoItself) {
    ASSERT_TRUE(LoadNow("harbour", R"({"objects": [
      {"name": "Boat", "components": [{"type": "Trawler", "length": 9, "mooring": "/Boat/Cleat", "nets": 2}],
       "children": [{"name": "Cleat"}]}]})"));
    Object* copy = engine.Clone(*engine.Find("Boat"));
    auto* t = copy->Get<Trawler>();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->length, 9.0f);
    EXPECT_EQ(t->nets, 2);
    // The path led to a child of the boat itself, so in the copy the reference has to lead to the
    // copy's own Cleat. Still pointing at the original's child would tie the two objects together.
    EXPECT_EQ(t->mooring.get(), copy->FindChild("Cleat"));
}

}  // namespace
}  // namespace enginetest
