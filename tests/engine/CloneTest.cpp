/*
 * Copies object trees, prefabs and self-copying objects, and checks names, references, wake order
 * and limits. Linker holds references into and out of its tree, to show where a copy's references
 * lead, while the Recorder notes each life-cycle call for Take to hand over and clear. Tests
 * therefore call Take before the action they study, to drop earlier notes. A copy wakes inside
 * Clone but starts in the next step, so several tests check once before Step and once after. One
 * test is about sibling order and needs no copies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// References into and out of its own tree, to see where a copy's references point.
class Linker : public engine::Component {
public:
    // Scene data names the component by this text in its "type" key.
    static constexpr std::string_view TypeName = "Linker";
    static void Reflect(engine::TypeBuilder<Linker>& t) {
        t.Field("self", &Linker::self)
            .Field("child", &Linker::child)
            .Field("outside", &Linker::outside)
            .Field("childRecorder", &Linker::childRecorder)
            .Field("outsideRecorder", &Linker::outsideRecorder)
            .Field("all", &Linker::all);
    }
    Ref<Object> self, child, outside;
    // The scene data gives these as object paths too; each resolves to the Recorder on the object
    // named.
    Ref<Recorder> childRecorder, outsideRecorder;
    // Mixes an inner and an outer object, to show that list entries are redirected one by one.
    std::vector<Ref<Object>> all;
};

// Holds a prefab, the way spawners and loot tables do.
class Spawner : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Spawner";
    static void Reflect(engine::TypeBuilder<Spawner>& t) { t.Field("prefab", &Spawner::prefab); }
    // The scene gives the bare name "barrel", which stands for prefabs/barrel.json.
    engine::Prefab prefab;
};

// Copies its own object `copies` times as it wakes, as a hostile package's object may.
class SelfCopier : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SelfCopier";
    static void Reflect(engine::TypeBuilder<SelfCopier>& t) { t.Field("copies", &SelfCopier::copies); }
    void Awake() override {
        // A copy carries the same count and wakes inside Clone, so this call leads back into Awake
        // on the new copy before it returns. Nothing here ends that chain; the engine's limits
        // must.
        for (int i = 0; i < copies; ++i) engine().Clone(object());
    }
    int copies = 1;
};

class CloneTest : public EngineTest {
protected:
    // The types and the barrel file must be in place before a test loads kYard, which names
    // Linker, Spawner and the prefab. The barrel's references are written as paths from its own
    // root, /Barrel.
    CloneTest() {
        engine.registry.Add<SelfCopier>();
        engine.registry.Add<Linker>();
        engine.registry.Add<Spawner>();
        content.Write("prefabs/barrel.json", R"({"name": "Barrel", "components": [
            {"type": "Recorder", "updates": true},
            {"type": "Linker", "self": "/Barrel", "child": "/Barrel/Tap", "childRecorder": "/Barrel/Tap"}],
          "children": [{"name": "Tap", "components": [{"type": "Recorder"}]}]})");
    }
};

// Crate is the tree that gets copied and Shed is the object outside it. Hinge sits two levels
// down, so copying the direct children alone would not be enough.
constexpr const char* kYard = R"json({"objects": [
  {"name": "Shed", "components": [{"type": "Recorder"}]},
  {"name": "Crate", "components": [
      {"type": "Recorder"},
      {"type": "Linker", "self": "/Crate", "child": "/Crate/Lid", "outside": "/Shed",
       "childRecorder": "/Crate/Lid", "outsideRecorder": "/Shed", "all": ["/Crate/Lid/Hinge", "/Shed"]}],
   "children": [{"name": "Lid", "components": [{"type": "Recorder"}], "children": [{"name": "Hinge"}]}]},
  {"name": "Spawn", "components": [{"type": "Spawner", "prefab": "barrel"}]}
]})json";

TEST_F(EngineTest, aChildMovesToAnyPlaceAmongItsSiblingsAndTheOthersKeepTheirOrder) {
    struct Case {
        const char* moved;
        int index;
        const char* order;
    };
    // The index is the place after the move: A to 2 in ABCD gives BCAD. 99 goes to the end and -5
    // to the front, and B to 1, where it already is, changes nothing.
    const Case cases[] = {
        {"C", 0, "CABD"}, {"A", 2, "BCAD"}, {"B", 99, "ACDB"}, {"D", -5, "DABC"}, {"B", 1, "ABCD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.moved) + " to " + std::to_string(c.index));
        Object* parent = engine.CreateObject("Parent");
        for (const char* n : {"A", "B", "C", "D"}) engine.CreateObject(n, parent);
        parent->FindChild(c.moved)->SetSiblingIndex(c.index);
        std::string order;
        for (int i = 0; i < parent->childCount(); ++i) order += parent->GetChild(i)->name;
        EXPECT_EQ(order, c.order);
        // Names are one letter long, so a name's position in the string is also its sibling index.
        EXPECT_EQ(parent->FindChild(c.moved)->SiblingIndex(), std::string(c.order).find(c.moved));
        engine.Destroy(parent);
        engine.Step();
    }
}

TEST_F(CloneTest, aCopyIsNamedCloneAndCopiesTheWholeTree) {
    ASSERT_TRUE(LoadNow("yard", kYard));
    Object* crate = engine.Find("Crate");
    Object* copy = engine.Clone(*crate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Crate(Clone)");
    EXPECT_NE(engine.FindByPath("/Crate(Clone)/Lid/Hinge"), nullptr);
    EXPECT_EQ(copy->components().size(), 2u);

    // The suffix is added to the template's present name, so a copy of a copy carries it twice.
    Object* again = engine.Clone(*copy);
    EXPECT_EQ(again->name, "Crate(Clone)(Clone)");

    // With a parent given, the copy goes under it instead of among the roots, and takes the
    // position passed in.
    Object* under = engine.Clone(*crate, engine::Vec3{1, 2, 3}, engine::Quat{}, engine.Find("Shed"));
    EXPECT_EQ(under->Path(), "/Shed/Crate(Clone)");
    EXPECT_EQ(under->Position(), (engine::Vec3{1, 2, 3}));
}

TEST_F(CloneTest, referencesInsideTheCopyPointAtTheCopiesAndThoseOutsideStay) {
    ASSERT_TRUE(LoadNow("yard", kYard));
    Object* shed = engine.Find("Shed");
    Object* crate = engine.Find("Crate");
    Object* copy = engine.Clone(*crate);
    Object* lid = copy->GetChild(0);
    auto* l = copy->Get<Linker>();
    // The scene gave this as the path /Crate, which still leads to the original, so the copy must
    // hold a redirected reference.
    EXPECT_EQ(l->self.get(), copy);
    EXPECT_EQ(l->child.get(), lid);
    // A component reference moves to the same component on the copied object, not just to the
    // object.
    EXPECT_EQ(l->childRecorder.get(), lid->Get<Recorder>());
    EXPECT_EQ(l->outside.get(), shed);
    EXPECT_EQ(l->outsideRecorder.get(), shed->Get<Recorder>());
    // Checked first because the next lines index the list.
    ASSERT_EQ(l->all.size(), 2u);
    EXPECT_EQ(l->all[0].get(), lid->GetChild(0));
    EXPECT_EQ(l->all[1].get(), shed);

    // The original is untouched.
    auto* o = crate->Get<Linker>();
    EXPECT_EQ(o->self.get(), crate);
    EXPECT_EQ(o->child.get(), crate->GetChild(0));
}

TEST_F(CloneTest, aCopyWakesAtOnceAndStartsNextFrame) {
    ASSERT_TRUE(LoadNow("yard", kYard));
    engine.Step();
    // Drops the notes from loading and the first step, so that only the copy's remain.
    Take();
    Object* copy = engine.Clone(*engine.Find("Crate"));
    // No step has run since Clone, so these calls happened inside it. Each object gets Awake and
    // OnEnable before its child does.
    EXPECT_THAT(Take(),
                ElementsAre("Awake:Crate(Clone)", "OnEnable:Crate(Clone)", "Awake:Lid", "OnEnable:Lid"));
    engine.Step();
    EXPECT_THAT(Take(), ElementsAre("Start:Crate(Clone)", "Start:Lid"));

    // A switched-off template gives a switched-off copy, which wakes only when switched on.
    copy->SwitchOn(false);
    // Drops what switching off noted, so the empty list below speaks for the new copy alone.
    Take();
    Object* off = engine.Clone(*copy);
    EXPECT_THAT(Take(), IsEmpty());
    off->SwitchOn(true);
    EXPECT_THAT(Take(), ElementsAre("Awake:Crate(Clone)(Clone)", "OnEnable:Crate(Clone)(Clone)", "Awake:Lid",
                                    "OnEnable:Lid"));
}

TEST_F(CloneTest, anObjectThatCopiesItselfAsItWakesIsStoppedWithAnError) {
    // One copy a wake nests without end; two a wake also grow past any number of objects. Each
    // of the seed's own copies is bounded: two of them make at most twice the bound.
    for (int copies : {1, 2}) {
        // Each round has its own engine, so refusals and log lines from one count can't pass for
        // those of the other.
        engine::Engine e;
        e.registry.Add<SelfCopier>();
        e.log.StartCapture();
        Object* seed = e.CreateObject("Seed");
        // The seed is off while it is built, so that its count is set before Awake reads it.
        // Switching it on then starts the chain.
        seed->SwitchOn(false);
        seed->Add<SelfCopier>()->copies = copies;
        seed->SwitchOn(true);
        EXPECT_GT(e.refusedCopies(), 0u) << copies;
        EXPECT_TRUE(e.log.Contains("nest deeper than 32 (it copies itself)")) << copies;
        // With 2 copies the limit is twice kMostObjectsPerCopy, and the 1 is the seed itself.
        EXPECT_LE(e.Roots().size(),
                  static_cast<std::size_t>(copies) * engine::Engine::kMostObjectsPerCopy + 1)
            << copies;
        e.Step();  // the game goes on
        Object* later = e.Clone(*e.CreateObject("Plain"));
        EXPECT_NE(later, nullptr) << "the bound is per copy, not for good";
    }
}

TEST_F(CloneTest, aPrefabNeverWakesAndItsCopiesDo) {
    ASSERT_TRUE(LoadNow("yard", kYard));
    auto* spawner = engine.Find("Spawn")->Get<Spawner>();
    ASSERT_TRUE(spawner->prefab);
    Object* barrel = spawner->prefab.root.get();
    // The template is kept switched off, and a search by name in the scene doesn't find it.
    EXPECT_FALSE(barrel->isOnInTree());
    EXPECT_EQ(engine.Find("Barrel"), nullptr);
    engine.RunFrames(2);
    // The two frames ran with the template loaded, and none of the notes may come from it.
    for (auto& line : Take()) EXPECT_EQ(line.find("Barrel"), std::string::npos) << line;

    Object* copy = engine.Clone(*barrel);
    EXPECT_THAT(Take(),
                ElementsAre("Awake:Barrel(Clone)", "OnEnable:Barrel(Clone)", "Awake:Tap", "OnEnable:Tap"));
    auto* l = copy->Get<Linker>();
    EXPECT_EQ(l->self.get(), copy);
    EXPECT_EQ(l->child.get(), copy->GetChild(0));
    // Copying leaves the template's own references alone, so later copies can be made from it.
    EXPECT_EQ(barrel->Get<Linker>()->self.get(), barrel);
    engine.Step();
    // Only the barrel's root sets "updates", so Tap starts but notes no update. The first update
    // follows in the same step as the start.
    EXPECT_THAT(Take(), ElementsAre("Start:Barrel(Clone)", "Start:Tap", "Update:Barrel(Clone)"));

    // The same name gives the same template.
    EXPECT_EQ(engine.prefabs().Get("barrel"), barrel);
}

TEST_F(CloneTest, aPrefabPlacedInASceneFileIsALiveCopyWithItsOwnReferences) {
    ASSERT_TRUE(LoadNow("dock", R"json({"objects": [
      {"prefab": "barrel", "name": "Water", "position": [1, 0, 2], "tag": "Supply",
       "components": [{"type": "Recorder", "label": "extra"}]},
      {"name": "Pier", "children": [{"prefab": "barrel"}]}
    ]})json"));
    // The component added in the scene file wakes after the prefab's own on the same object and
    // before the child. Pier has no Recorder and notes nothing.
    EXPECT_THAT(Take(),
                ElementsAre("Awake:Water", "OnEnable:Water", "Awake:extra", "OnEnable:extra", "Awake:Tap",
                            "OnEnable:Tap", "Awake:Barrel", "OnEnable:Barrel", "Awake:Tap", "OnEnable:Tap"));
    Object* water = engine.Find("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->tag, "Supply");
    EXPECT_EQ(water->Position(), (engine::Vec3{1, 0, 2}));
    auto* l = water->Get<Linker>();
    EXPECT_EQ(l->self.get(), water);
    EXPECT_EQ(l->child.get(), engine.FindByPath("/Water/Tap"));
    // A placed prefab without a name of its own keeps the template's, with no "(Clone)" added.
    Object* inPier = engine.FindByPath("/Pier/Barrel");
    ASSERT_NE(inPier, nullptr);
    // Both placed barrels come from the path /Barrel/Tap in the prefab, yet each must point at its
    // own Tap.
    EXPECT_EQ(inPier->Get<Linker>()->child.get(), engine.FindByPath("/Pier/Barrel/Tap"));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace enginetest
