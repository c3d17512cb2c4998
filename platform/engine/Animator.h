#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"
#include "platform/engine/StructFields.h"
#include "platform/engine/ui/ActionList.h"

namespace engine {

// A value of a track at a clip time.
struct AnimationKey {
    float time = 0;
    Vec3 value;
};

// Moves one object: local position and rotation (Euler degrees), each interpolated between keys.
struct TransformTrack {
    static constexpr std::string_view TypeName = "track";
    static void Reflect(StructBuilder<TransformTrack>& s);

    Ref<Object> target;
    std::vector<AnimationKey> position;
    std::vector<AnimationKey> rotation;
};

// Drives one number field of a component (a cover's alpha, a light's intensity) through the registry.
struct FieldTrack {
    static constexpr std::string_view TypeName = "field track";
    static void Reflect(StructBuilder<FieldTrack>& s);

    Ref<Object> target;
    std::string component;
    std::string field;
    std::vector<AnimationKey> keys;  // value.x is the number
};

// Switches an object on or off when the clip passes its time.
struct SwitchKey {
    static constexpr std::string_view TypeName = "switch";
    static void Reflect(StructBuilder<SwitchKey>& s);

    float time = 0;
    Ref<Object> target;
    bool on = true;
};

// Calls an operation by name through the registry when the clip passes its time; written as
// one action with its "time".
struct ClipEvent {
    static constexpr std::string_view TypeName = "animation event";
    static void Reflect(StructBuilder<ClipEvent>& s);

    float time = 0;
    ActionList action;  // one action
};

// What starts a state without a Play call: an int parameter reaching a value, a bool set, a trigger.
struct StateCondition {
    static constexpr std::string_view TypeName = "state condition";
    static void Reflect(StructBuilder<StateCondition>& s);

    std::string parameter;
    enum class Kind { IntEquals, BoolIs, Trigger } kind = Kind::Trigger;
    int intValue = 0;
    bool boolValue = true;
};

// One state of an animator and the clip it plays.
struct AnimatorState {
    static constexpr std::string_view TypeName = "animator state";
    static void Reflect(StructBuilder<AnimatorState>& s);
    static std::string Text(const AnimatorState& v) { return v.name; }

    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    int layer = 0;
    std::string next;  // played when a non-looping state ends; empty: it holds its last frame
    std::vector<StateCondition> when;
    std::vector<TransformTrack> tracks;
    std::vector<FieldTrack> fields;
    std::vector<SwitchKey> switches;
    std::vector<ClipEvent> events;
};

// Plays named states on layers, keeps int and bool parameters and triggers, weighs layers, and
// while a state plays moves objects, switches them and fires its events at their clip times.
// Headless it records every state it was asked to play; a front-end can draw the result.
class Animator : public Component {
public:
    static constexpr std::string_view TypeName = "Animator";
    static void Reflect(TypeBuilder<Animator>& t);

    std::vector<AnimatorState> states;
    std::string defaultState;  // played when the animator first runs
    float speed = 1;
    std::vector<float> layerWeights;

    // --- operations the game calls ---
    void Play(const std::string& stateName);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // --- what it is doing ---
    std::string CurrentState(int layer = 0) const;
    std::string CurrentStateName() const { return CurrentState(0); }
    float StateTime(int layer = 0) const;
    bool IsPlaying(const std::string& stateName) const;
    // Every state asked for, in order (Play calls and conditions that started one).
    const std::vector<std::string>& Played() const { return played_; }
    const AnimatorState* FindState(std::string_view name) const;

    void Start() override;
    void Update() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;
        bool fresh = false;  // the first frame: keys at time 0 fire too
        bool done = false;
    };
    void Begin(int stateIndex);
    void Advance(int layer, float dt);
    void Apply(const AnimatorState& s, float time);
    void CheckConditions();

    std::map<int, Playing> layers_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::vector<std::string> played_;
};

}  // namespace engine
