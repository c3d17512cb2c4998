/*
 * Reads animation states from JSON and plays them, with one current state per layer. The Reflect
 * functions check the data's shape at load, so playback does not have to. Each frame Update first
 * lets conditions start states, then Advance moves the clock of each unfinished layer, writes the
 * sampled values to the target objects and fires the switches and events just passed. Play,
 * conditions and a state's "next" all end in Begin, which only resets the layer's entry in
 * layers_; values are first written by the following Advance. Entries hold an index into states,
 * so that list must keep its order while something plays.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

// A track, switch or field track names the object it moves: a path, never left empty.
bool ReadTarget(Ref<Object>& target, const nlohmann::json& j, LoadContext& ctx) {
    // The type is tested first because get<std::string>() throws on any other JSON type.
    if (!j.is_string() || j.get<std::string>().empty()) {
        ctx.Fail("\"target\" is the path of an object, found " + JsonText(j));
        return false;
    }
    return FieldCodec<Ref<Object>>::Read(target, j, ctx);
}

// [[time, x, y, z], ...] for vectors; [[time, v], ...] for numbers.
bool ReadKeys(std::vector<AnimationKey>& keys, const nlohmann::json& j, std::size_t width, LoadContext& ctx) {
    // An empty list passes, so users of the keys must test for empty before calling Sample.
    if (!j.is_array()) return ctx.Fail("keys must be a list of [time, value...]"), false;
    keys.clear();
    for (const auto& k : j) {
        // width counts the values after the time: 1 makes a key of two numbers, 3 a key of four.
        if (!k.is_array() || k.size() != width + 1) {
            ctx.Fail("a key must read [time" + std::string(width == 1 ? ", value]" : ", x, y, z]") +
                     ", found " + JsonText(k));
            return false;
        }
        // Checked before the conversions below, since get<float>() throws on a string.
        for (const auto& n : k)
            if (!n.is_number()) return ctx.Fail("a key holds numbers only, found " + JsonText(k)), false;
        AnimationKey key;
        key.time = k[0].get<float>();
        key.value.x = k[1].get<float>();
        if (width == 3) {
            key.value.y = k[2].get<float>();
            key.value.z = k[3].get<float>();
        }
        keys.push_back(key);
    }
    // Sample needs ascending times, while the document may list keys in any order. A stable sort
    // keeps keys of equal time as written, which allows a jump: with 0→0, 1→5, 1→9, 2→9 the value
    // is 5 at time 1 and 9 just after it.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return true;
}

// Interpolates linearly between the two keys around t and holds the end values outside them. With
// keys 0→0 and 2→10, t = 0.5 gives f = 0.25 and the value 2.5. The list must not be empty, because
// front() is read at once.
Vec3 Sample(const std::vector<AnimationKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            float span = b.time - a.time;
            float f = span > 0 ? (t - a.time) / span : 1;
            return {Lerp(a.value.x, b.value.x, f), Lerp(a.value.y, b.value.y, f),
                    Lerp(a.value.z, b.value.z, f)};
        }
    return keys.back().value;
}

// The "target" of a track, switch or field track: the object it moves.
template <class S>
StructBuilder<S>& WithTarget(StructBuilder<S>& s) {
    auto read = [](S& v, const nlohmann::json& j, LoadContext& ctx) { return ReadTarget(v.target, j, ctx); };
    return s.Field("target", &S::target, read, StructBuilder<S>::Need::Required);
}

// Reads keys of `width` values into the member.
template <class S>
typename StructBuilder<S>::ReadFn KeysOf(std::vector<AnimationKey> S::*member, std::size_t width) {
    // Captures by value, because the returned reader is called after KeysOf has returned.
    return [member, width](S& v, const nlohmann::json& j, LoadContext& ctx) {
        return ReadKeys(v.*member, j, width, ctx);
    };
}

}  // namespace

void TransformTrack::Reflect(StructBuilder<TransformTrack>& s) {
    WithTarget(s)
        .Key("position", KeysOf(&TransformTrack::position, 3))
        .Key("rotation", KeysOf(&TransformTrack::rotation, 3));
}

void FieldTrack::Reflect(StructBuilder<FieldTrack>& s) {
    using Need = StructBuilder<FieldTrack>::Need;
    WithTarget(s)
        .Field("component", &FieldTrack::component, Need::Required)
        .Field("field", &FieldTrack::field, Need::Required)
        .Key("keys", KeysOf(&FieldTrack::keys, 1), Need::Required)
        .Check([](FieldTrack& v, const nlohmann::json&, LoadContext& ctx) {
            // Looks both names up at load, so a misspelt one is reported there; Apply would just
            // skip it on every frame. The component's type must therefore be registered before the
            // clip is read.
            const TypeInfo* info = ctx.engine().registry.Find(v.component);
            if (info && info->Field(v.field)) return true;
            ctx.Fail("a field track names " + v.component + "." + v.field + ", which does not exist");
            return false;
        });
}

void SwitchKey::Reflect(StructBuilder<SwitchKey>& s) {
    WithTarget(s.Field("time", &SwitchKey::time)).Field("on", &SwitchKey::on);
}

void ClipEvent::Reflect(StructBuilder<ClipEvent>& s) {
    // The keys besides "time" are one action's; the action reads them all at once.
    auto partOfAction = [](ClipEvent&, const nlohmann::json&, LoadContext&) { return true; };
    s.Field("time", &ClipEvent::time)
        .Key("target", partOfAction)
        .Key("component", partOfAction)
        .Key("op", partOfAction)
        .Key("args", partOfAction)
        .Remapped(&ClipEvent::action)
        .Check([](ClipEvent& v, const nlohmann::json& j, LoadContext& ctx) {
            // The action is the same JSON object without its "time". It is wrapped in a list of
            // one because that is the form ActionList is read from: {"time": 1, "op": "Play"}
            // becomes [{"op": "Play"}].
            nlohmann::json action = j;
            action.erase("time");
            return FieldCodec<ActionList>::Read(v.action, nlohmann::json::array({action}), ctx);
        });
}

void StateCondition::Reflect(StructBuilder<StateCondition>& s) {
    using Need = StructBuilder<StateCondition>::Need;
    s.Field("parameter", &StateCondition::parameter, Need::Required)
        .Key("equals",
             [](StateCondition& v, const nlohmann::json& j, LoadContext& ctx) {
                 v.kind = Kind::IntEquals;
                 return FieldCodec<int>::Read(v.intValue, j, ctx);
             })
        .Key("is",
             [](StateCondition& v, const nlohmann::json& j, LoadContext& ctx) {
                 v.kind = Kind::BoolIs;
                 return FieldCodec<bool>::Read(v.boolValue, j, ctx);
             })
        .Key("trigger",
             [](StateCondition& v, const nlohmann::json& j, LoadContext& ctx) {
                 v.kind = Kind::Trigger;
                 // Only the JSON value true is accepted; false, 1 and "true" are all refused.
                 if (j == true) return true;
                 ctx.Fail("\"trigger\" is true when given, found " + JsonText(j));
                 return false;
             })
        .Check([](StateCondition&, const nlohmann::json& j, LoadContext& ctx) {
            // Each of the three keys sets kind, so with two of them one would silently win, and
            // with none the default Trigger would stand. Exactly one must be given.
            const int given = static_cast<int>(j.contains("equals")) + static_cast<int>(j.contains("is")) +
                              static_cast<int>(j.contains("trigger"));
            if (given == 1) return true;
            ctx.Fail(
                "a state condition reads {\"parameter\", \"equals\": N | \"is\": bool | \"trigger\": true}");
            return false;
        });
}

void AnimatorState::Reflect(StructBuilder<AnimatorState>& s) {
    using Need = StructBuilder<AnimatorState>::Need;
    // "next" is kept as a name and looked up when the state ends, so it may name a state listed
    // further down.
    s.Field("name", &AnimatorState::name, Need::Required)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("layer", &AnimatorState::layer)
        .Field("next", &AnimatorState::next)
        .Field("when", &AnimatorState::when)
        .Field("tracks", &AnimatorState::tracks)
        .Field("fields", &AnimatorState::fields)
        .Field("switches", &AnimatorState::switches)
        .Field("events", &AnimatorState::events);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("layerWeights", &Animator::layerWeights)
        .Op("Play", &Animator::Play)
        .Op("SetInteger", &Animator::SetInteger)
        .Op("GetInteger", &Animator::GetInteger)
        .Op("SetBool", &Animator::SetBool)
        .Op("GetBool", &Animator::GetBool)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("SetLayerWeight", &Animator::SetLayerWeight)
        .Op("GetLayerWeight", &Animator::GetLayerWeight)
        .Op("CurrentStateName", &Animator::CurrentStateName)
        .Op("IsPlaying", &Animator::IsPlaying);
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Restarts the state from time 0 even if it is already current. The name is recorded before the
// lookup, so Played() also lists unknown names, which otherwise only cause a warning. If two
// states share a name, the first is used.
void Animator::Play(const std::string& stateName) {
    played_.push_back(stateName);
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return Begin(static_cast<int>(i));
    if (auto* e = Engine::TryCurrent())
        e->log.Warning("Animator on '" + (owner() ? owner()->Path() : std::string()) + "' has no state \"" +
                       stateName + "\"");
}

// Replaces whatever the state's layer was playing and leaves other layers alone. It does not
// record the name; callers add it to played_ themselves.
void Animator::Begin(int stateIndex) {
    Playing& p = layers_[states[static_cast<std::size_t>(stateIndex)].layer];
    p.state = stateIndex;
    p.time = 0;
    p.fresh = true;
    p.done = false;
}

void Animator::SetInteger(const std::string& name, int value) { ints_[name] = value; }
// A parameter never set reads as 0, so a condition "equals": 0 holds from the start.
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
// A parameter never set reads as false, so a condition "is": false holds from the start.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
// Stays set across frames until a state whose conditions all hold uses it up, or ResetTrigger
// clears it.
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    // Layers skipped over get full weight: setting layer 2 to 0.5 on an empty list gives 1, 1,
    // 0.5.
    if (layerWeights.size() <= static_cast<std::size_t>(layer))
        layerWeights.resize(static_cast<std::size_t>(layer) + 1, 1.0f);
    layerWeights[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}
float Animator::GetLayerWeight(int layer) const {
    // With no stored weight, layer 0 counts as full and the others as 0.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layerWeights.size()) return layer == 0 ? 1.0f : 0.0f;
    return layerWeights[static_cast<std::size_t>(layer)];
}

// Still names a state that has ended and holds its last frame; IsPlaying is false for that one.
std::string Animator::CurrentState(int layer) const {
    auto it = layers_.find(layer);
    if (it == layers_.end() || it->second.state < 0) return {};
    return states[static_cast<std::size_t>(it->second.state)].name;
}

float Animator::StateTime(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? 0.0f : it->second.time;
}

bool Animator::IsPlaying(const std::string& stateName) const {
    for (const auto& [layer, p] : layers_)
        if (p.state >= 0 && states[static_cast<std::size_t>(p.state)].name == stateName && !p.done)
            return true;
    return false;
}

void Animator::Start() {
    // A state started before the first run is kept, not replaced by the default.
    if (!defaultState.empty() && layers_.empty()) Play(defaultState);
}

// Starts each state whose conditions all hold, in list order. States without conditions are
// skipped, as an empty list would otherwise always hold.
void Animator::CheckConditions() {
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.when.empty()) continue;
        bool all = true;
        for (const auto& c : s.when) {
            switch (c.kind) {
                case StateCondition::Kind::IntEquals:
                    all = all && GetInteger(c.parameter) == c.intValue;
                    break;
                case StateCondition::Kind::BoolIs:
                    all = all && GetBool(c.parameter) == c.boolValue;
                    break;
                case StateCondition::Kind::Trigger:
                    all = all && IsTriggerSet(c.parameter);
                    break;
            }
        }
        if (!all) continue;
        // Triggers are used up here, before the test for the current state, so one is spent even
        // when its state is already current. A later state in the list waiting for the same
        // trigger no longer sees it this frame.
        for (const auto& c : s.when)
            if (c.kind == StateCondition::Kind::Trigger) triggers_[c.parameter] = false;
        auto it = layers_.find(s.layer);
        // A parameter condition holds for many frames: it starts its state once, not every frame.
        if (it != layers_.end() && it->second.state == static_cast<int>(i)) continue;
        played_.push_back(s.name);
        Begin(static_cast<int>(i));
    }
}

void Animator::Update() {
    // Runs before the layers advance, so a state started by a condition already moves in this
    // frame.
    CheckConditions();
    const float dt = engine().time.deltaTime * speed;
    // The layer numbers are copied because events may add layers during the loop; a layer added
    // that way first advances next frame. They come in ascending order, so where two layers move
    // the same object the higher one is written last.
    std::vector<int> layers;
    for (auto& [layer, p] : layers_) layers.push_back(layer);
    for (int layer : layers) Advance(layer, dt);
}

void Animator::Advance(int layer, float dt) {
    // A copy on purpose: it keeps the state as it was before this step, for the comparison at the
    // end.
    Playing p = layers_[layer];
    // An ended state is no longer applied; its objects simply keep the last values written.
    if (p.state < 0 || p.done) return;
    const AnimatorState& s = states[static_cast<std::size_t>(p.state)];
    const float from = p.time;
    const bool fresh = p.fresh;
    float to = from + dt;
    bool ended = false;
    // A state without length stays at time 0, so only keys at time 0 fire, once. Unless it loops,
    // it ends in its first step.
    if (s.length <= 0) {
        to = 0;
        ended = !s.loop;
    } else if (to >= s.length) {
        if (s.loop) {
            // Keeps the overshoot: with length 2, a step of 0.3 from 1.9 lands on 0.2.
            to = std::fmod(to, s.length);
        } else {
            to = s.length;
            ended = true;
        }
    }
    // Tells whether this step crossed a key's time. The start is excluded and the end included, so
    // a key landing exactly on a frame fires once, not again in the next step. In the wrap from
    // 1.9 to 0.2, keys after 1.9 and keys up to 0.2 both fire. The fresh case covers keys at time
    // 0, which the excluded start would miss.
    auto passed = [&](float keyTime) {
        if (fresh && keyTime <= 0) return true;
        if (to >= from) return keyTime > from && keyTime <= to;
        return keyTime > from || keyTime <= to;  // wrapped round a loop
    };
    // Stored before anything fires, so that a Begin called from an event is not overwritten by
    // this step's time.
    Playing& live = layers_[layer];
    live.time = to;
    live.fresh = false;
    live.done = ended;
    Apply(s, to);
    // Switches and events may start other states or switch this object off: copy what fires first.
    std::vector<const SwitchKey*> switches;
    for (const auto& k : s.switches)
        if (passed(k.time)) switches.push_back(&k);
    std::vector<ActionList> events;
    for (const auto& e : s.events)
        if (passed(e.time)) events.push_back(e.action);
    // All switches of the step run before its events, whatever their times within the step. A
    // switch whose target is gone is skipped.
    for (const SwitchKey* k : switches)
        if (Object* o = k->target.get()) o->SwitchOn(k->on);
    for (auto& e : events) e.Invoke();
    // The layer is tested again because a switch or event may have begun a state on it, even this
    // same one; Begin clears done, and then "next" gives way. The next state starts at 0, without
    // the time left over from this step.
    if (ended && !s.next.empty() && layers_[layer].state == p.state && layers_[layer].done) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == s.next) {
                played_.push_back(s.next);
                Begin(static_cast<int>(i));
                break;
            }
    }
}

void Animator::Apply(const AnimatorState& s, float time) {
    for (const auto& track : s.tracks) {
        Object* o = track.target.get();
        if (!o) continue;
        // An empty key list leaves that part of the object as it is.
        if (!track.position.empty()) o->localPosition = Sample(track.position, time);
        // The angles are interpolated before they become a quaternion, so a turn from 350 to 10
        // degrees passes through 180, not through 0.
        if (!track.rotation.empty()) o->localRotation = Quat::Euler(Sample(track.rotation, time));
    }
    for (const auto& track : s.fields) {
        Object* o = track.target.get();
        if (!o || track.keys.empty()) continue;
        Component* c = o->Get(track.component);
        if (!c || !c->type()) continue;
        const FieldInfo* f = c->type()->Field(track.field);
        std::string error;
        // The number goes through the field's own text parser, so one track type can drive fields
        // of different number types. Only x is used, the one value ReadKeys fills at width 1.
        if (f) f->parse(*c, FormatNumber(Sample(track.keys, time).x), error);
    }
}

}  // namespace engine
