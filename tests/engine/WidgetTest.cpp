/*
 * Loads one small canvas scene from JSON before each test and drives its button, toggles, sliders,
 * image and event system from code, without pointer input. Actions bound in the scene call a Probe
 * on the Panel object, which writes lines such as "Value:10" into the fixture's journal. Take()
 * hands over those lines and empties the journal, so a check sees just what happened since the
 * previous Take(). The expected texts therefore depend on both the scene data and the calls made
 * before them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/ui/Widgets.h"

namespace enginetest {
namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::Slider;
using engine::Toggle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Go's second action switches off the Panel that its later actions still call. The NoteFlag and
// NoteValue bindings without args receive the event's own value. Loud's 40 and Bar's 1.5 lie above
// their upper limits of 10 and 1, so reading them back shows what loading does with such values.
constexpr const char* kMenu = R"json({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}], "children": [
    {"name": "Panel", "components": [{"type": "Probe"}]},
    {"name": "Go", "components": [{"type": "Button", "onClick": [
      {"target": "/Canvas/Panel", "component": "Probe", "op": "Note", "args": ["first"]},
      {"target": "/Canvas/Panel", "component": "Object", "op": "SwitchOn", "args": [false]},
      {"target": "/Canvas/Panel", "component": "Probe", "op": "NoteValue", "args": [2]},
      {"target": "/Canvas/Panel", "component": "Probe", "op": "Note", "args": ["last"]}]}]},
    {"name": "Mute", "components": [{"type": "Toggle",
      "onValueChanged": [{"target": "/Canvas/Panel", "component": "Probe", "op": "NoteFlag"}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4,
      "onValueChanged": [{"target": "/Canvas/Panel", "component": "Probe", "op": "NoteValue"}]}]},
    {"name": "Loud", "components": [{"type": "Slider", "maxValue": 10, "value": 40, "wholeNumbers": true}]},
    {"name": "Sound", "components": [{"type": "Toggle", "isOn": true,
      "onValueChanged": [{"target": "/Canvas/Panel", "component": "Probe", "op": "NoteFlag"}]}]},
    {"name": "Bar", "components": [{"type": "Image", "fillAmount": 1.5}]}
  ]},
  {"name": "Events", "components": [{"type": "EventSystem", "pixelDragThreshold": 5}]}
]})json";

class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadNow("menu", kMenu));
        ASSERT_TRUE(Errors().empty()) << Errors().front();
        // Drops the lines written during loading, so that a test starts with an empty journal.
        Take();
    }
    // Gives null when no direct child of Canvas has that name or when it lacks a W. The names have
    // to match those in kMenu.
    template <class W>
    W* Widget(const char* name) {
        Object* o = engine.FindByPath(std::string("/Canvas/") + name);
        return o ? o->Get<W>() : nullptr;
    }
};

TEST_F(WidgetTest, aClickRunsTheBoundActionsInOrderThenTheListeners) {
    auto* go = Widget<Button>("Go");
    // The connection has to be kept in a variable: one that is discarded disconnects at once and
    // the listener would hear nothing.
    const engine::Connection listening =
        go->onClick.Connect([this](const engine::Value&) { journal().push_back("listener"); });
    EXPECT_TRUE(go->Click());
    // Four actions leave three lines because SwitchOn writes none. "Note:last" shows that actions
    // still reach the Panel after it was switched off.
    EXPECT_THAT(Take(), ElementsAre("Note:first", "Value:2", "Note:last", "listener"));
    EXPECT_FALSE(engine.FindByPath("/Canvas/Panel")->isOn());
    EXPECT_TRUE(Errors().empty());

    // The console and scenario files press it by name.
    engine::Value result;
    std::string error;
    ASSERT_TRUE(go->type()->Call(*go, "Click", {}, result, error)) << error;
    // The same three lines and the listener's again, although the Panel is already off by now.
    EXPECT_EQ(Take().size(), 4u);
}

TEST_F(WidgetTest, aClickDoesNothingWhenTheButtonCannotBePressed) {
    struct Case {
        const char* why;
        std::function<void(engine::Engine&)> setUp;
    };
    const Case cases[] = {
        {"its object is inactive", [](engine::Engine& e) { e.FindByPath("/Canvas/Go")->SwitchOn(false); }},
        {"its parent is inactive", [](engine::Engine& e) { e.Find("Canvas")->SwitchOn(false); }},
        {"it is disabled", [](engine::Engine& e) { e.Find("Go")->Get<Button>()->SetEnabled(false); }},
        {"it is not interactable",
         [](engine::Engine& e) { e.Find("Go")->Get<Button>()->interactable = false; }},
        {"its canvas group is not interactable",
         [](engine::Engine& e) { e.Find("Canvas")->Get<CanvasGroup>()->interactable = false; }},
    };
    // Each case spoils the scene in its own way, so it is loaded afresh and the button looked up
    // again before the next setup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(LoadNow("menu", kMenu));
        Take();
        auto* go = engine.FindByPath("/Canvas/Go")->Get<Button>();
        c.setUp(engine);
        EXPECT_FALSE(go->Click());
        EXPECT_THAT(Take(), IsEmpty());
        // One of the bound actions switches the Panel off without a journal line, so this covers
        // what the empty journal cannot show. isOn() tells the object's own switch: it stays true
        // even in the case where the parent Canvas is off.
        EXPECT_TRUE(engine.FindByPath("/Canvas/Panel")->isOn());
    }
}

TEST_F(WidgetTest, aToggleRaisesItsNewStateOnlyWhenItChanges) {
    auto* mute = Widget<Toggle>("Mute");
    EXPECT_FALSE(mute->isOn());
    mute->SetIsOn(true);
    mute->SetIsOn(true);
    EXPECT_TRUE(mute->Press());
    // Three calls give two lines: the second SetIsOn(true) changes nothing, and Press flips true
    // to false.
    EXPECT_THAT(Take(), ElementsAre("Flag:true", "Flag:false"));
    mute->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mute->isOn());
    mute->interactable = false;
    EXPECT_FALSE(mute->Press());
    EXPECT_TRUE(mute->isOn());
    EXPECT_THAT(Take(), IsEmpty());

    // State from scene data is there from the start, without a change event.
    EXPECT_TRUE(Widget<Toggle>("Sound")->isOn());
}

TEST_F(WidgetTest, aSliderClampsAndRaisesItsNewValueOnlyWhenItChanges) {
    auto* volume = Widget<Slider>("Volume");
    EXPECT_EQ(volume->value(), 4);
    EXPECT_EQ(Widget<Slider>("Loud")->value(), 10);

    struct Step {
        float set;
        float value;
        const char* raised;  // "" when nothing is raised
    };
    // The steps build on each other from the starting value 4. The new value is compared after
    // clamping: 12 becomes 10 and is raised, then 15 becomes 10 as well and raises nothing.
    const Step steps[] = {
        {4, 4, ""}, {12, 10, "Value:10"}, {15, 10, ""}, {-3, 0, "Value:0"}, {2.5f, 2.5f, "Value:2.5"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        volume->SetValue(s.set);
        EXPECT_EQ(volume->value(), s.value);
        auto lines = Take();
        if (*s.raised)
            EXPECT_THAT(lines, ElementsAre(s.raised));
        else
            EXPECT_THAT(lines, IsEmpty());
    }
    // With whole numbers 6.6 rounds to 7 and is raised. The silent 30 is still clamped to 10 but
    // adds no line.
    volume->wholeNumbers = true;
    volume->SetValue(6.6f);
    EXPECT_EQ(volume->value(), 7);
    volume->SetValueWithoutNotify(30);
    EXPECT_EQ(volume->value(), 10);
    EXPECT_THAT(Take(), ElementsAre("Value:7"));
}

TEST_F(WidgetTest, theEventSystemKeepsTheSelectedWidget) {
    EventSystem* events = EventSystem::Find(engine);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->owner(), engine.Find("Events"));
    EXPECT_EQ(events->pixelDragThreshold, 5);
    auto* go = Widget<Button>("Go");
    auto* mute = Widget<Toggle>("Mute");

    // One selection is shared by all widgets of the engine, so selecting mute takes it away from
    // go.
    go->Select();
    EXPECT_EQ(events->currentSelection(), go->owner());
    EXPECT_TRUE(go->isSelected());
    mute->Select();
    EXPECT_FALSE(go->isSelected());
    go->Deselect();  // not the selected one: nothing changes
    EXPECT_EQ(events->currentSelection(), mute->owner());
    mute->Deselect();
    EXPECT_EQ(events->currentSelection(), nullptr);

    // Selected by name, as an action does; a selected widget switched off lets go of the selection.
    engine::Value result;
    std::string error;
    ASSERT_TRUE(mute->type()->Call(*mute, "Select", {}, result, error)) << error;
    EXPECT_TRUE(mute->isSelected());
    mute->owner()->SwitchOn(false);
    EXPECT_EQ(events->currentSelection(), nullptr);

    // Find passes over an event system whose object is off, and without one Select leaves the
    // widget unselected.
    engine.Find("Events")->SwitchOn(false);
    EXPECT_EQ(EventSystem::Find(engine), nullptr);
    go->Select();
    EXPECT_FALSE(go->isSelected());
}

TEST_F(WidgetTest, anImageFillStaysBetweenEmptyAndFull) {
    auto* bar = Widget<engine::Image>("Bar");
    EXPECT_EQ(bar->fillAmount(), 1);
    // Values within 0 to 1 are kept as they are, and those outside land on the nearer end.
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0.3f, 0.3f}, {2, 1}, {0, 0}};
    for (auto [set, expected] : cases) {
        bar->SetFillAmount(set);
        EXPECT_EQ(bar->fillAmount(), expected) << set;
    }
}

}  // namespace
}  // namespace enginetest
