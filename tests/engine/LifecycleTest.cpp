/*
 * Loads small scenes written as JSON, or builds objects by hand, then steps an engine frame by
 * frame and compares the journal of the test components with an exact sequence. Take empties the
 * journal, so a test calls it after its setup to keep only the lines of the step it is about. The
 * lists are compared in order, so a change in how the engine visits objects or sorts its phases
 * shows up here as a failure. A second scene, with equal names in different places, serves the
 * lookups by name, path and tag.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = EngineTest;

// Three objects across two levels, one of them switched off, one component disabled.
constexpr const char* kCamp = R"json({"objects": [
  {"name": "Camp", "components": [{"type": "Recorder"}, {"type": "Recorder", "label": "off", "enabled": false}],
   "children": [{"name": "Fire", "components": [{"type": "Recorder", "updates": true}]}]},
  {"name": "Tent", "components": [{"type": "Recorder", "updates": true}]},
  {"name": "Stash", "active": false, "components": [{"type": "Recorder"}],
   "children": [{"name": "Coin", "components": [{"type": "Recorder"}]}]}
]})json";

// Awake and OnEnable come in pairs, component by component and parent before child: Camp has both
// of its own before the second component on the same object gets its Awake. Nothing under Stash
// appears in the first list.
TEST_F(LifecycleTest, aLoadedSceneWakesActiveObjectsAndDisabledComponentsGetAwakeButNoOnEnable) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    EXPECT_THAT(Take(), ElementsAre("Awake:Camp", "OnEnable:Camp", "Awake:off", "Awake:Fire", "OnEnable:Fire",
                                    "Awake:Tent", "OnEnable:Tent"));

    // The stash and the coin under it wake the first time they become active, and only then.
    engine.FindByPath("/Stash")->SwitchOn(true);
    // Coin was switched on all along under a parent that was off, so switching on Stash alone
    // wakes both, the parent first.
    EXPECT_THAT(Take(), ElementsAre("Awake:Stash", "OnEnable:Stash", "Awake:Coin", "OnEnable:Coin"));
}

// The journal is emptied after the load, which leaves the frames alone: three Start lines once,
// then Fire and Tent in each of three frames, 3 + 3 * 2 = 9 lines. Camp starts but notes no
// Update, because its updates flag is false.
TEST_F(LifecycleTest, startRunsOnceBeforeTheFirstUpdateAfterEveryObjectOfTheSceneWoke) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    Take();
    engine.RunFrames(3);
    EXPECT_THAT(Take(), ElementsAre("Start:Camp", "Start:Fire", "Start:Tent", "Update:Fire", "Update:Tent",
                                    "Update:Fire", "Update:Tent", "Update:Fire", "Update:Tent"));

    // A disabled component starts only once it is enabled, and then before its first Update.
    auto* off = engine.Find("Camp")->GetAll<Recorder>()[1];
    // Without this flag Recorder's Update runs silently, and the order checked below could not be
    // seen.
    off->updates = true;
    off->SetEnabled(true);
    engine.Step();
    // The component labelled off updates ahead of Fire and Tent although it started frames after
    // them, so the update order here follows the place in the scene and not the time of enabling.
    EXPECT_THAT(Take(), ElementsAre("OnEnable:off", "Start:off", "Update:off", "Update:Fire", "Update:Tent"));
}

TEST_F(LifecycleTest, deactivatingAParentDisablesItsSubtreeAndReactivatingEnablesItWithoutAwakeOrStart) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    // This step gets the first Start calls out of the way, so a Start repeated after the
    // reactivation would stand out in the last list.
    engine.Step();
    Take();
    Object* camp = engine.Find("Camp");
    Object* fire = engine.Find("Fire");

    camp->SwitchOn(false);
    // The component labelled off is missing here and after the reactivation: it is disabled
    // itself, and the switch of its object does not change that.
    EXPECT_THAT(Take(), ElementsAre("OnDisable:Camp", "OnDisable:Fire"));
    // Fire keeps its own switch; only the answer that takes its parents into account turns false.
    // That is why switching Camp back on brings Fire back without touching it.
    EXPECT_TRUE(fire->isOn());
    EXPECT_FALSE(fire->isOnInTree());
    engine.Step();
    EXPECT_THAT(Take(), ElementsAre("Update:Tent"));

    camp->SwitchOn(true);
    engine.Step();
    EXPECT_THAT(Take(), ElementsAre("OnEnable:Camp", "OnEnable:Fire", "Update:Fire", "Update:Tent"));
}

TEST_F(LifecycleTest, anObjectUnderAnInactiveParentIsNotActiveInHierarchyAndDoesNotWake) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    Take();
    Object* coin = engine.FindByPath("/Stash/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->isOn());
    EXPECT_FALSE(coin->isOnInTree());

    // Flipping the child's own switch must not wake it while its parent is off. The journal is
    // read after the step, so a late wake during the frame would be caught too.
    coin->SwitchOn(false);
    coin->SwitchOn(true);
    engine.Step();
    // The same step notes Start and Update lines for the rest of the camp, so each line is
    // searched for Coin instead of expecting an empty journal.
    for (auto& line : Take()) EXPECT_EQ(line.find("Coin"), std::string::npos) << line;
    EXPECT_FALSE(coin->isOnInTree());
}

TEST_F(LifecycleTest, aComponentAddedToAnActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Object* active = engine.CreateObject("Raft");
    Object* hidden = engine.CreateObject("Crate");
    // Switched off before it gets a component, so the component's Awake is held back until
    // SwitchOn at the end of the test.
    hidden->SwitchOn(false);

    active->Add<Recorder>()->updates = true;
    hidden->Add<Recorder>();
    EXPECT_THAT(Take(), ElementsAre("Awake:Raft", "OnEnable:Raft"));

    engine.Step();
    EXPECT_THAT(Take(), ElementsAre("Start:Raft", "Update:Raft"));

    // Added by name, the way scene data and the console do it.
    EXPECT_NE(active->Add("Recorder"), nullptr);
    // The first Recorder on Raft has already woken, so this pair belongs to the new one; without a
    // label it notes the object's name as well.
    EXPECT_THAT(Take(), ElementsAre("Awake:Raft", "OnEnable:Raft"));
    EXPECT_EQ(active->Add("Nothing"), nullptr);
    EXPECT_TRUE(engine.log.Contains("Unknown component type 'Nothing'"));

    hidden->SwitchOn(true);
    EXPECT_THAT(Take(), ElementsAre("Awake:Crate", "OnEnable:Crate"));
}

TEST_F(LifecycleTest, destroyWaitsForTheEndOfTheFrameThenDisablesAndDestroys) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    engine.Step();
    Take();
    Object* tent = engine.Find("Tent");
    // The references are taken before the destroy because they can still be asked afterwards, when
    // the raw pointer tent must no longer be followed.
    Ref<Object> ref(tent);
    Ref<Recorder> recorder(tent->Get<Recorder>());

    // Destroyed from inside the frame: still there, and findable, for the rest of it.
    auto* killer = engine.Find("Camp")->Add<Scripted>();
    bool foundDuringFrame = false;
    // The lambda refers to locals of this test, while the engine belongs to the fixture and
    // outlives them, so no frame may run once the test body has ended.
    killer->onUpdate = [&](Scripted& s) {
        if (!ref) return;
        s.engine().Destroy(ref.get());
        foundDuringFrame = s.engine().Find("Tent") == ref.get();
    };
    Take();
    engine.Step();
    EXPECT_TRUE(foundDuringFrame);
    // Tent still gets its Update in the frame that asks for its end; OnDisable and OnDestroy
    // follow after the updates.
    EXPECT_THAT(Take(), ElementsAre("Update:Fire", "Update:Tent", "OnDisable:Tent", "OnDestroy:Tent"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(engine.Find("Tent"), nullptr);
    EXPECT_EQ(engine.FindByPath("/Tent"), nullptr);
}

TEST_F(LifecycleTest, destroyingAParentDisablesTheWholeTreeBeforeAnyOnDestroy) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    engine.Step();
    Take();
    // Called between frames, so Camp's tree still takes part in the updates of the next step
    // before it goes. Then two passes follow, each parent first: OnDisable for the whole tree,
    // then OnDestroy.
    engine.Destroy(engine.Find("Camp"));
    engine.Step();
    // "off" never got OnEnable, so it gets no OnDisable either.
    EXPECT_THAT(Take(), ElementsAre("Update:Fire", "Update:Tent", "OnDisable:Camp", "OnDisable:Fire",
                                    "OnDestroy:Camp", "OnDestroy:off", "OnDestroy:Fire"));
}

TEST_F(LifecycleTest, onDestroyRunsOnlyForComponentsThatWoke) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    engine.Step();
    Take();
    // Looked up by path because Find does not see objects that are off. Neither Stash nor Coin
    // ever woke, so both go without a line in the journal.
    engine.Destroy(engine.FindByPath("/Stash"));
    engine.Step();
    EXPECT_THAT(Take(), ElementsAre("Update:Fire", "Update:Tent"));
    EXPECT_EQ(engine.FindByPath("/Stash/Coin"), nullptr);
}

TEST_F(LifecycleTest, destroyingOneComponentLeavesTheOthersOnItsObject) {
    ASSERT_TRUE(LoadNow("camp", kCamp));
    Take();
    Object* camp = engine.Find("Camp");
    auto* first = camp->Get<Recorder>();
    // Destroyed before the first frame: the component still gets its Start in the coming step, and
    // only at the end of that frame its OnDisable and OnDestroy.
    engine.Destroy(first);
    EXPECT_EQ(camp->components().size(), 2u);  // still there until the end of the frame
    engine.Step();
    EXPECT_THAT(Take(), ElementsAre("Start:Camp", "Start:Fire", "Start:Tent", "Update:Fire", "Update:Tent",
                                    "OnDisable:Camp", "OnDestroy:Camp"));
    ASSERT_EQ(camp->components().size(), 1u);
    // Get now returns what used to be the second Recorder, which shows that the right one was
    // removed.
    EXPECT_EQ(camp->Get<Recorder>()->label, "off");
}

TEST_F(LifecycleTest, aDelayedDestroyWaitsItsSecondsOfGameTime) {
    Object* flare = engine.CreateObject("Flare");
    flare->Add<Recorder>();
    Take();
    engine.Destroy(flare, 1.0f);
    // Three frames of 0.25 make 0.75 seconds, short of the 1.0 asked for; the fourth reaches it
    // exactly, as quarters have no rounding error in binary.
    engine.RunFrames(3, 0.25f);
    EXPECT_THAT(Take(), ElementsAre("Start:Flare"));
    engine.Step(0.25f);
    EXPECT_THAT(Take(), ElementsAre("OnDisable:Flare", "OnDestroy:Flare"));
    EXPECT_EQ(engine.Find("Flare"), nullptr);
}

TEST_F(LifecycleTest, applicationPauseReachesActiveEnabledComponentsOnce) {
    Object* a = engine.CreateObject("A");
    int pauses = 0, resumes = 0;
    struct Counter : engine::Component {
        int* pauses;
        int* resumes;
        Counter(int* p, int* r) : pauses(p), resumes(r) {}
        void OnApplicationPause(bool paused) override { ++*(paused ? pauses : resumes); }
    };
    a->Add<Counter>(&pauses, &resumes);
    // B's counter is disabled but shares the same two numbers, so a call that reached it would
    // raise a count to 2.
    engine.CreateObject("B")->Add<Counter>(&pauses, &resumes)->SetEnabled(false);
    engine.SetApplicationPaused(true);
    // Setting the same state again is no change and must not be passed on.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

// ---------------------------------------------------------------- finding

constexpr const char* kIsland = R"json({"objects": [
  {"name": "Island", "tag": "Land", "children": [
    {"name": "Palm", "tag": "Tree"},
    {"name": "Cave", "active": false, "children": [{"name": "Chest", "tag": "Loot"}]},
    {"name": "Pine", "tag": "Tree"}
  ]},
  {"name": "Sea", "children": [{"name": "Palm", "tag": "Tree"}]},
  {"name": "Wreck", "active": false, "tag": "Loot"}
]})json";

TEST_F(LifecycleTest, findByNameSeesActiveObjectsOnlyAndByPathSeesInactiveOnesToo) {
    ASSERT_TRUE(LoadNow("island", kIsland));
    struct Case {
        const char* query;
        const char* byName;  // path of what Find returns, "" for nothing
        const char* byPath;  // path of what FindByPath returns (a bare name is a root's path)
    };
    // Palm exists twice and Find takes the one under Island, which comes first in the scene; read
    // as a path, the bare name means a root, and no root is called Palm. Island/Pine shows that a
    // path may leave out its leading slash.
    const Case cases[] = {
        {"Palm", "/Island/Palm", ""},
        {"Chest", "", ""},
        {"Wreck", "", "/Wreck"},
        {"/Island/Cave/Chest", "", "/Island/Cave/Chest"},
        {"/Sea/Palm", "/Sea/Palm", "/Sea/Palm"},
        {"Island/Pine", "/Island/Pine", "/Island/Pine"},
        {"/Island/Nothing", "", ""},
    };
    // A null result becomes an empty string, so misses and hits go through the same comparison.
    auto path = [](Object* o) { return o ? o->Path() : std::string(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(path(engine.Find(c.query)), c.byName);
        EXPECT_EQ(path(engine.FindByPath(c.query)), c.byPath);
    }
}

TEST_F(LifecycleTest, findByTagSeesActiveObjectsOnlyAndChildrenAreFoundByIndex) {
    ASSERT_TRUE(LoadNow("island", kIsland));
    std::vector<std::string> trees;
    for (Object* o : engine.FindAllTagged("Tree")) trees.push_back(o->Path());
    EXPECT_THAT(trees, ElementsAre("/Island/Palm", "/Island/Pine", "/Sea/Palm"));
    // Both objects tagged Loot are out of sight: Chest because Cave above it is off, Wreck because
    // it is off itself.
    EXPECT_EQ(engine.FindTagged("Loot"), nullptr);
    EXPECT_EQ(engine.FindTagged("Land"), engine.Find("Island"));

    engine.FindByPath("/Island/Cave")->SwitchOn(true);
    ASSERT_NE(engine.FindTagged("Loot"), nullptr);
    EXPECT_EQ(engine.FindTagged("Loot")->Path(), "/Island/Cave/Chest");

    Object* island = engine.Find("Island");
    ASSERT_EQ(island->childCount(), 3);
    EXPECT_EQ(island->GetChild(0)->name, "Palm");
    EXPECT_EQ(island->GetChild(2)->name, "Pine");
    // Three children give the indexes 0 to 2; one past the end and one before the start both give
    // null.
    EXPECT_EQ(island->GetChild(3), nullptr);
    EXPECT_EQ(island->GetChild(-1), nullptr);
    EXPECT_EQ(island->GetChild(2)->SiblingIndex(), 2);
}

// A type with neither Update nor FixedUpdate of its own, one with only a FixedUpdate, and a
// subclass of the first that answers to its name but does update.
class Still : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Still";
    static void Reflect(engine::TypeBuilder<Still>&) {}
    void Start() override { engine().Statics<Journal>().lines.push_back("Start:" + owner()->name); }
};
class Stepper : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Stepper";
    static void Reflect(engine::TypeBuilder<Stepper>&) {}
    void FixedUpdate() override {
        engine().Statics<Journal>().lines.push_back("FixedUpdate:" + owner()->name);
    }
};
// Looked up by its inherited name it would get the entry of Still, where hasUpdate is false; its
// Update has to run all the same.
class StillButUpdating : public Still {
public:
    void Update() override { engine().Statics<Journal>().lines.push_back("Update:" + owner()->name); }
};

TEST_F(LifecycleTest, theFrameCallsOnlyTheHooksAComponentHasOfItsOwn) {
    engine.registry.Add<Still>();
    engine.registry.Add<Stepper>();
    struct Case {
        const char* type;
        bool update, fixedUpdate;
    } cases[] = {{"Recorder", true, false}, {"Still", false, false}, {"Stepper", false, true}};
    // Recorder counts as updating because it overrides Update, even though it notes nothing until
    // asked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine.registry.Find(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->hasUpdate, c.update);
        EXPECT_EQ(info->hasFixedUpdate, c.fixedUpdate);
    }

    engine.CreateObject("Rock")->Add<Still>();
    engine.CreateObject("Fire")->Add<StillButUpdating>();
    engine.CreateObject("Wheel")->Add<Stepper>();
    engine.CreateObject("Tent")->Add<Recorder>()->updates = true;
    Take();
    // The fixed step is set to the length of the frame, so the one frame below holds exactly one
    // FixedUpdate.
    engine.time.fixedDeltaTime = 1.0f / 60;
    engine.Step(1.0f / 60);
    // The phases run one after the other over all objects: every Start, then FixedUpdate, then
    // Update. Wheel has no Start line because Stepper does not override that hook.
    EXPECT_THAT(Take(), ElementsAre("Start:Rock", "Start:Fire", "Start:Tent", "FixedUpdate:Wheel",
                                    "Update:Fire", "Update:Tent"));
}

}  // namespace
}  // namespace enginetest
