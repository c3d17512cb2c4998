/*
 * Plays a small animated rig through scripted times and checks what its states move, switch and
 * call, then does the same for sounds, particles and a renderer's colour. The rig's Open state
 * runs for 2 seconds and leads to the looping Idle; the other states start by parameter, trigger
 * or name. Events call the Probe, whose notes the tests collect with Take. Take also empties the
 * list, so each check sees what was noted since the one before, and the order of the calls
 * matters. The sound, particle and renderer tests load scenes of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A rig with a door it moves, a lamp it switches and a probe its events call.
constexpr const char* kRig = R"({"objects": [
  {"name": "Rig", "components": [
    {"type": "Probe"},
    {"type": "Animator", "defaultState": "Open", "states": [
      {"name": "Open", "length": 2, "next": "Idle",
       "tracks": [{"target": "/Rig/Door", "position": [[0, 0, 0, 0], [2, 4, 0, 0]], "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]}],
       "fields": [{"target": "/Rig/Cover", "component": "CanvasGroup", "field": "alpha", "keys": [[0, 1], [2, 0]]}],
       "switches": [{"time": 1, "target": "/Rig/Lamp", "on": true}],
       "events": [{"time": 0, "target": "/Rig", "component": "Probe", "op": "Note", "args": ["start"]},
                  {"time": 1.5, "target": "/Rig", "component": "Probe", "op": "Note", "args": ["late"]},
                  {"time": 2, "target": "/Rig", "component": "Probe", "op": "Note", "args": ["end"]}]},
      {"name": "Idle", "length": 1, "loop": true,
       "events": [{"time": 0.5, "target": "/Rig", "component": "Probe", "op": "Note", "args": ["tick"]}]},
      {"name": "Attack", "length": 1, "when": [{"parameter": "AnimState", "equals": 2}]},
      {"name": "Jump", "length": 0.5, "when": [{"parameter": "Jump", "trigger": true}]},
      {"name": "Wave", "length": 1, "layer": 1}
    ]}],
   "children": [
     {"name": "Door"},
     {"name": "Lamp", "active": false},
     {"name": "Cover", "components": [{"type": "CanvasGroup"}]}]}
]})";

class AnimatorTest : public EngineTest {
protected:
    // Loads the rig anew for each test and looks up the parts that the tests watch. The assertion
    // ends the set-up if the scene is refused, before a missing rig is dereferenced.
    void SetUp() override {
        ASSERT_TRUE(LoadNow("rig", kRig));
        animator = engine.Find("/Rig")->Get<engine::Animator>();
        door = engine.FindByPath("/Rig/Door");
        lamp = engine.FindByPath("/Rig/Lamp");
    }
    void Seconds(double s) { engine.RunSeconds(s); }
    // These point at objects in the loaded scene and are not owned here.
    engine::Animator* animator = nullptr;
    engine::Object* door = nullptr;
    engine::Object* lamp = nullptr;
};

TEST_F(AnimatorTest, aStateMovesSwitchesAndFiresEachEventOnceAtItsTime) {
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    // An event at time 0 fires in the very first step rather than being skipped as already past.
    EXPECT_THAT(Take(), ElementsAre("Note:start"));
    // With the first step this comes to just under 1 second. The door is halfway from 0 to 4, so
    // near 2, and the cover's alpha halfway from 1 to 0, so near 0.5. The lamp's switch at 1
    // second is still to come.
    Seconds(0.98);
    EXPECT_NEAR(door->localPosition.x, 2, 0.1);
    EXPECT_FALSE(lamp->isOn());
    EXPECT_NEAR(engine.FindByPath("/Rig/Cover")->Get<engine::CanvasGroup>()->alpha, 0.5f, 0.05f);
    Seconds(0.1);
    EXPECT_TRUE(lamp->isOn());
    // Now about 1.58 seconds in, past the event at 1.5 but short of the one at 2.
    Seconds(0.5);
    EXPECT_THAT(Take(), ElementsAre("Note:late"));
    Seconds(0.5);
    // The state has ended at about 2.08 seconds. The door rests exactly on its last key, and Idle,
    // which has no tracks, leaves it there. The event at the very end of the state is not lost.
    EXPECT_FLOAT_EQ(door->localPosition.x, 4);
    EXPECT_NEAR(door->localRotation.EulerAngles().y, 90, 0.01);
    EXPECT_THAT(Take(), ElementsAre("Note:end"));
    // Then its next state, which loops and fires again each round.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Idle is a few hundredths of a second old, so three more seconds pass its 0.5 mark in three
    // rounds.
    Seconds(3);
    EXPECT_THAT(Take(), ElementsAre("Note:tick", "Note:tick", "Note:tick"));
    // Looping adds no entries: Idle ran several rounds but is listed once.
    EXPECT_THAT(animator->Played(), ElementsAre("Open", "Idle"));
}

TEST_F(AnimatorTest, playingAStateByNameStartsItFromTheBeginning) {
    Seconds(1.2);
    // Drops the first "start", so that the one below can come only from the second play.
    Take();
    // Open is already playing at about 1.2 seconds. Playing it again resets its time, and its
    // event at time 0 fires a second time.
    animator->Play("Open");
    engine.Step();
    EXPECT_THAT(Take(), ElementsAre("Note:start"));
    EXPECT_LT(animator->StateTime(), 0.1f);
    EXPECT_TRUE(animator->IsPlaying("Open"));
    // An unknown name is logged and otherwise ignored, so the state that was playing goes on.
    animator->Play("Nowhere");
    bool warned = false;
    for (auto& l : engine.log.Captured())
        warned = warned || l.text.find("no state \"Nowhere\"") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
}

TEST_F(AnimatorTest, parametersAndTriggersStartTheirStates) {
    engine.Step();
    // Attack asks for the value 2, so 1 starts nothing.
    animator->SetInteger("AnimState", 1);
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    animator->SetInteger("AnimState", 2);
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    // Two seconds is twice the length of Attack, so a condition tested afresh at each step would
    // have started it again by now.
    Seconds(2);  // the condition still holds: it does not start the state again and again
    EXPECT_EQ(animator->GetInteger("AnimState"), 2);
    EXPECT_EQ(std::count(animator->Played().begin(), animator->Played().end(), "Attack"), 1);

    // A trigger stays set until a step lets a state use it. Jump takes over although AnimState
    // still equals 2, the condition of Attack.
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));  // used up
    animator->SetBool("Grounded", true);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    // A parameter that was never set reads as false.
    EXPECT_FALSE(animator->GetBool("Swimming"));
}

TEST_F(AnimatorTest, layersPlayTheirOwnStatesAndKeepTheirWeights) {
    engine.Step();
    // Wave belongs to layer 1, so it starts there and Open keeps running on layer 0.
    animator->Play("Wave");
    engine.Step();
    EXPECT_EQ(animator->CurrentState(0), "Open");
    EXPECT_EQ(animator->CurrentState(1), "Wave");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    // Playing a state doesn't raise its layer's weight: layer 0 starts at 1 and layer 1 stays at 0
    // until it is set.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    animator->SetLayerWeight(1, 0.4f);
    // Weights are capped at 1, so 3 is kept as 1. No state of the rig uses layer 2, yet it holds a
    // weight.
    animator->SetLayerWeight(2, 3);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.4f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1);
}

TEST_F(AnimatorTest, aSwitchedOffAnimatorHoldsStill) {
    engine.Step();
    animator->SetEnabled(false);
    const float held = door->localPosition.x;
    // Long enough for the lamp's switch at 1 second to have come if the animator were still
    // running.
    Seconds(1.5);
    EXPECT_FALSE(lamp->isOn());
    EXPECT_FLOAT_EQ(door->localPosition.x, held);
    animator->SetEnabled(true);
    // Once switched on again, 1.1 seconds carries the state past the lamp's switch.
    Seconds(1.1);
    EXPECT_TRUE(lamp->isOn());
}

TEST_F(AnimatorTest, badStatesAreRefusedWithWhereAndWhy) {
    struct Case {
        const char* state;
        const char* why;
    };
    // Each state has one mistake, and the text beside it must appear in the error: a missing or
    // unknown key, a key list of the wrong shape, or a target, field or operation that can't be
    // found. The misspelt keys "equal", "of" and "arg" show that nested parts are checked as well.
    const Case cases[] = {
        {R"({"length": 1})", "needs a \"name\""},
        {R"({"name": "A", "speed": 2})", "unknown key \"speed\""},
        {R"({"name": "A", "tracks": [{"position": [[0, 1, 2, 3]]}]})", "needs a \"target\""},
        {R"({"name": "A", "tracks": [{"target": "/Rig", "position": [[0, 1]]}]})", "[time, x, y, z]"},
        {R"({"name": "A", "fields": [{"target": "/Rig", "component": "CanvasGroup", "field": "shine", "keys": []}]})",
         "CanvasGroup.shine"},
        {R"({"name": "A", "events": [{"time": 1, "target": "/Rig", "component": "Probe", "op": "Sing"}]})",
         "Sing"},
        {R"({"name": "A", "switches": [{"time": 1, "target": "/Nowhere"}]})", "/Nowhere"},
        {R"({"name": "A", "when": [{"parameter": "Go", "equal": 1}]})",
         "Animator.states[0].when[0]: unknown key \"equal\" of a state condition"},
        {R"({"name": "A", "when": [{"parameter": "Go", "trigger": false}]})",
         "\"trigger\" is true when given"},
        {R"({"name": "A", "switches": [{"time": 1, "target": "/Rig", "of": false}]})",
         "unknown key \"of\" of a switch (keys: time, target, on)"},
        {R"({"name": "A", "events": [{"time": 1, "target": "/Rig", "component": "Probe", "op": "Ping", "arg": [1]}]})",
         "unknown key \"arg\" of an animation event"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const std::string scene =
            std::string(R"({"objects": [{"name": "Rig", "components": [{"type": "Probe"},
            {"type": "Animator", "states": [)") +
            c.state + "]}]}]}";
        EXPECT_FALSE(LoadNow("bad", scene));
        // Stops here if nothing was reported, since the next line reads the last error.
        ASSERT_FALSE(Errors().empty());
        EXPECT_THAT(Errors().back(), HasSubstr(c.why));
    }
}

TEST_F(AnimatorTest, aCopyMovesItsOwnParts) {
    engine::Object* copy = engine.Clone(*engine.Find("/Rig"));
    engine.Step();
    Seconds(2.1);
    // The rig's tracks name absolute paths such as /Rig/Door, so this holds only if the copy's
    // targets were turned to its own children. At 2.1 seconds the door has reached its last key
    // and the lamp's switch has passed.
    EXPECT_FLOAT_EQ(copy->FindChild("Door")->localPosition.x, 4);
    EXPECT_TRUE(copy->FindChild("Lamp")->isOn());
}

TEST_F(EngineTest, soundsAreRecordedAndGoUnheardWhileTheListenerIsPaused) {
    ASSERT_TRUE(LoadNow("sound", R"({"objects": [{"name": "Rig", "components": [
        {"type": "AudioSource", "clip": "wind", "volume": 0.5, "loop": true, "playOnAwake": true}]}]})"));
    auto* source = engine.Find("/Rig")->Get<engine::AudioSource>();
    // playOnAwake has started the clip during loading, before any step.
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot("roar", 0.5f);
    engine::AudioListener::SetPause(engine, true);
    // A sound played during the pause still goes into the history, but is marked as unheard.
    source->PlayOneShot("roar", 1);
    engine::AudioListener::SetPause(engine, false);
    source->PlayOneShot("", 1);  // nothing to play
    // The wind and the two roars make three; the empty clip name leaves no entry.
    ASSERT_EQ(source->History().size(), 3u);
    EXPECT_EQ(source->History()[0].clip, "wind");
    EXPECT_FALSE(source->History()[0].oneShot);
    // A one-shot's volume is multiplied by the source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(source->History()[1].volume, 0.25f);
    EXPECT_TRUE(source->History()[1].heard);
    EXPECT_FALSE(source->History()[2].heard);
    EXPECT_EQ(source->OneShotCount("roar"), 2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(EngineTest, particlesNeverOutnumberTheirMaximum) {
    ASSERT_TRUE(LoadNow("bees", R"({"objects": [{"name": "Swarm", "components": [
        {"type": "ParticleSystem", "maxParticles": 50, "emissionRate": 100, "startLifetime": 100}]}]})"));
    auto* bees = engine.Find("/Swarm")->Get<engine::ParticleSystem>();
    // 100 particles a second for 0.2 seconds makes about 20. They live for 100 seconds, so none
    // die during the test.
    engine.RunSeconds(0.2);
    EXPECT_NEAR(bees->particleCount(), 20, 2);
    // Another second would bring about 120 in all, but the maximum holds the count at 50.
    engine.RunSeconds(1);
    EXPECT_EQ(bees->particleCount(), 50);
    // Lowering the maximum removes the surplus at once, without waiting for a step.
    bees->SetMaxParticles(10);
    EXPECT_EQ(bees->particleCount(), 10);
    // Stop keeps the ten living particles, and Emit still works afterwards: 10 + 5 = 15.
    bees->Stop();
    bees->SetMaxParticles(1000);
    bees->Emit(5);
    EXPECT_EQ(bees->particleCount(), 15);
    // A negative maximum acts as zero.
    bees->SetMaxParticles(-3);
    EXPECT_EQ(bees->particleCount(), 0);
}

TEST_F(EngineTest, aRenderersColourIsItsMaterials) {
    ASSERT_TRUE(LoadNow("nest", R"({"objects": [{"name": "Nest", "components": [
        {"type": "Renderer", "mesh": "nest", "color": [0.5, 0.5, 0.5, 1]}]}]})"));
    auto* r = engine.Find("/Nest")->Get<engine::Renderer>();
    EXPECT_EQ(r->material.color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // The colour from the scene data was found in the material above; a colour set here must come
    // back through color().
    r->SetColor({0, 0, 0, 1});
    EXPECT_EQ(r->color(), (engine::Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace enginetest
