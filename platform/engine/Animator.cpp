/*
 * Reads animator states from JSON and plays them, one current state per layer. Loading checks
 * names, key shapes and field targets, and sorts keys by time so that sampling can rely on the
 * order. Each Update first starts states whose parameter conditions hold, then advances the
 * layers: move the clock, write the sampled pose, fire the switches and events just passed, and
 * follow "next" when a state ends. Layers refer to states by index into the states list, so that
 * list must not be reordered or shortened while something plays.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

// An entry that is not an object also fails here, because contains() is false for it. The track,
// field and switch readers rely on that and call this before touching other keys.
bool ReadTarget(Ref<Object>& target, const nlohmann::json& j, const char* what, LoadContext& ctx) {
    if (!j.contains("target") || !j["target"].is_string() || j["target"].get<std::string>().empty()) {
        ctx.Fail(std::string(what) + " needs a \"target\" (the path of an object)");
        return false;
    }
    return FieldCodec<Ref<Object>>::Read(target, j["target"], ctx);
}

// A missing time is not an error: the caller's value stays as it was.
bool ReadTime(float& time, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.contains("time")) return true;
    if (!j["time"].is_number()) return ctx.Fail("\"time\" must be a number"), false;
    time = j["time"].get<float>();
    return true;
}

// [[time, x, y, z], ...] for vectors; [[time, v], ...] for numbers.
bool ReadKeys(std::vector<AnimationKey>& keys, const nlohmann::json& j, std::size_t width, LoadContext& ctx) {
    // Width is the count of values after the time: 3 for vectors, 1 for numbers, which then sit in
    // value.x alone. An empty list is accepted, and Apply skips a track without keys.
    if (!j.is_array()) return ctx.Fail("keys must be a list of [time, value...]"), false;
    keys.clear();
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != width + 1) {
            ctx.Fail("a key must read [time" + std::string(width == 1 ? ", value]" : ", x, y, z]") +
                     ", found " + JsonText(k));
            return false;
        }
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
    // Sample needs ascending times. The stable sort keeps keys with equal times in their written
    // order, which decides the value before and after a jump.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return true;
}

// Needs at least one key, as front() and back() are read unchecked; Apply tests for that. Times
// outside the keys hold the first or last value. Between keys the value is linear: with 0 at time
// 0 and 10 at time 2, t = 0.5 gives f = 0.25 and the value 2.5. Two keys at the same time make a
// jump: at exactly that time the earlier one counts, just after it the later one.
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

// Despite its name, f is called once with the whole list and loops over it itself. An absent key
// counts as success and leaves the state's list untouched.
template <class F>
bool EachIn(const nlohmann::json& j, const char* key, F&& f, LoadContext& ctx) {
    if (!j.contains(key)) return true;
    if (!j[key].is_array()) return ctx.Fail(std::string("\"") + key + "\" must be a list"), false;
    return f(j[key]);
}

}  // namespace

// Stops at the first problem and returns false, by which time v may already be partly filled. The
// name is checked first because the unknown-key message quotes it.
bool FieldCodec<AnimatorState>::Read(AnimatorState& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return ctx.Fail("an animator state needs a \"name\", found " + JsonText(j)), false;
    // A new state key must be added here as well as read below, or documents using it are rejected
    // as having an unknown key.
    static const char* kKeys[] = {"name", "length", "loop",   "layer",    "next",
                                  "when", "tracks", "fields", "switches", "events"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKeys))
            return ctx.Fail("unknown key \"" + it.key() + "\" in animator state \"" +
                            j["name"].get<std::string>() + "\""),
                   false;
    v.name = j["name"].get<std::string>();
    if (j.contains("length") && !FieldCodec<float>::Read(v.length, j["length"], ctx)) return false;
    if (j.contains("loop") && !FieldCodec<bool>::Read(v.loop, j["loop"], ctx)) return false;
    if (j.contains("layer") && !FieldCodec<int>::Read(v.layer, j["layer"], ctx)) return false;
    if (j.contains("next") && !FieldCodec<std::string>::Read(v.next, j["next"], ctx)) return false;

    bool ok = EachIn(
        j, "when",
        [&](const nlohmann::json& list) {
            v.when.resize(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto& c = list[i];
                StateCondition& cond = v.when[i];
                if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string())
                    return ctx.Fail("a state condition needs a \"parameter\""), false;
                cond.parameter = c["parameter"].get<std::string>();
                // The first form that fits wins, in the order equals, is, trigger. The types are
                // strict: "equals": 2 is accepted, while "equals": 2.0 or "trigger": false on its
                // own ends in the error below.
                if (c.contains("equals") && c["equals"].is_number_integer()) {
                    cond.kind = StateCondition::Kind::IntEquals;
                    cond.intValue = c["equals"].get<int>();
                } else if (c.contains("is") && c["is"].is_boolean()) {
                    cond.kind = StateCondition::Kind::BoolIs;
                    cond.boolValue = c["is"].get<bool>();
                } else if (c.contains("trigger") && c["trigger"] == true) {
                    cond.kind = StateCondition::Kind::Trigger;
                } else {
                    return ctx.Fail(
                               "a state condition reads {\"parameter\", \"equals\": N | \"is\": bool | "
                               "\"trigger\": true}"),
                           false;
                }
            }
            return true;
        },
        ctx);
    // Each further section is read only while ok holds, so one bad list stops the rest.
    ok = ok && EachIn(
                   j, "tracks",
                   [&](const nlohmann::json& list) {
                       v.tracks.resize(list.size());
                       for (std::size_t i = 0; i < list.size(); ++i) {
                           if (!ReadTarget(v.tracks[i].target, list[i], "a track", ctx)) return false;
                           if (list[i].contains("position") &&
                               !ReadKeys(v.tracks[i].position, list[i]["position"], 3, ctx))
                               return false;
                           if (list[i].contains("rotation") &&
                               !ReadKeys(v.tracks[i].rotation, list[i]["rotation"], 3, ctx))
                               return false;
                       }
                       return true;
                   },
                   ctx);
    ok = ok && EachIn(
                   j, "fields",
                   [&](const nlohmann::json& list) {
                       v.fields.resize(list.size());
                       for (std::size_t i = 0; i < list.size(); ++i) {
                           const auto& f = list[i];
                           FieldTrack& track = v.fields[i];
                           if (!ReadTarget(track.target, f, "a field track", ctx)) return false;
                           if (!f.contains("component") || !f["component"].is_string() ||
                               !f.contains("field") || !f["field"].is_string() || !f.contains("keys"))
                               return ctx.Fail("a field track needs \"component\", \"field\" and \"keys\""),
                                      false;
                           track.component = f["component"].get<std::string>();
                           track.field = f["field"].get<std::string>();
                           if (!ReadKeys(track.keys, f["keys"], 1, ctx)) return false;
                           // A misspelt component or field fails the load here, which requires the
                           // component type to be registered beforehand. Whether the target object
                           // really has that component is only looked at in Apply.
                           const TypeInfo* info = ctx.engine().registry.Find(track.component);
                           if (!info || !info->Field(track.field))
                               return ctx.Fail("a field track names " + track.component + "." + track.field +
                                               ", which does not exist"),
                                      false;
                       }
                       return true;
                   },
                   ctx);
    ok = ok && EachIn(
                   j, "switches",
                   [&](const nlohmann::json& list) {
                       v.switches.resize(list.size());
                       for (std::size_t i = 0; i < list.size(); ++i) {
                           if (!ReadTarget(v.switches[i].target, list[i], "a switch", ctx)) return false;
                           if (!ReadTime(v.switches[i].time, list[i], ctx)) return false;
                           if (list[i].contains("on") &&
                               !FieldCodec<bool>::Read(v.switches[i].on, list[i]["on"], ctx))
                               return false;
                       }
                       return true;
                   },
                   ctx);
    ok = ok && EachIn(
                   j, "events",
                   [&](const nlohmann::json& list) {
                       v.events.resize(list.size());
                       for (std::size_t i = 0; i < list.size(); ++i) {
                           // This section has no ReadTarget to turn away a non-object, and erase()
                           // by key throws on one.
                           if (!list[i].is_object())
                               return ctx.Fail("an animation event must be an object"), false;
                           if (!ReadTime(v.events[i].time, list[i], ctx)) return false;
                           // An event is an action with a "time" beside its own keys. The time is
                           // removed from a copy and the rest wrapped in a one-element list, the
                           // form handed to the ActionList codec: {"time": 0.5, ...} becomes
                           // [{...}].
                           nlohmann::json action = list[i];
                           action.erase("time");
                           if (!FieldCodec<ActionList>::Read(v.events[i].action,
                                                             nlohmann::json::array({action}), ctx))
                               return false;
                       }
                       return true;
                   },
                   ctx);
    return ok;
}

// Covers the object references a state holds, including those inside event actions. A new member
// that refers to an object needs a line here, or its reference is left unmapped.
void FieldCodec<AnimatorState>::Remap(AnimatorState& v, const RemapFn& map) {
    for (auto& t : v.tracks) FieldCodec<Ref<Object>>::Remap(t.target, map);
    for (auto& f : v.fields) FieldCodec<Ref<Object>>::Remap(f.target, map);
    for (auto& s : v.switches) FieldCodec<Ref<Object>>::Remap(s.target, map);
    for (auto& e : v.events) FieldCodec<ActionList>::Remap(e.action, map);
}

// The strings are the names the members are registered under, so renaming one affects whatever
// looks it up by name, even if the C++ member keeps its name.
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

// With duplicate names the first state wins, as in Play and "next". The pointer goes into the
// states list and is void once that list reallocates.
const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// The request is recorded in played_ even when no state has that name. Playing the current state
// again restarts it from time 0, and other layers carry on undisturbed.
void Animator::Play(const std::string& stateName) {
    played_.push_back(stateName);
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return Begin(static_cast<int>(i));
    if (auto* e = Engine::TryCurrent())
        e->log.Warning("Animator on '" + (owner() ? owner()->Path() : std::string()) + "' has no state \"" +
                       stateName + "\"");
}

// Replaces whatever the state's layer was playing, creating the layer entry if needed. No pose is
// written yet; that waits for the next Advance. The fresh flag lets keys at time 0 fire there.
void Animator::Begin(int stateIndex) {
    Playing& p = layers_[states[static_cast<std::size_t>(stateIndex)].layer];
    p.state = stateIndex;
    p.time = 0;
    p.fresh = true;
    p.done = false;
}

void Animator::SetInteger(const std::string& name, int value) { ints_[name] = value; }
// A parameter that was never set reads as 0, so an "equals": 0 condition holds from the start.
// GetBool likewise gives false, which satisfies "is": false.
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
// A trigger stays set until a state whose conditions all hold uses it up in CheckConditions, or
// ResetTrigger clears it.
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

// Growing the list fills the gap with full weight: setting layer 2 to 0.5 on an empty list gives
// 1, 1, 0.5. Negative layers are ignored.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    if (layerWeights.size() <= static_cast<std::size_t>(layer))
        layerWeights.resize(static_cast<std::size_t>(layer) + 1, 1.0f);
    layerWeights[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}
// A layer without an entry weighs 1 if it is layer 0, otherwise 0.
float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layerWeights.size()) return layer == 0 ? 1.0f : 0.0f;
    return layerWeights[static_cast<std::size_t>(layer)];
}

// A finished state is still named here, since its layer keeps the index; IsPlaying is what tells
// the two apart.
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

// If something was already played before Start, the default state does not replace it.
void Animator::Start() {
    if (!defaultState.empty() && layers_.empty()) Play(defaultState);
}

// States are tested in list order, and all conditions of a state must hold. One without conditions
// is skipped, since an empty list would otherwise count as met.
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
        // Triggers are used up before the check for the state already being current, so one set
        // during its own state is spent without restarting it. Because they clear at once, a later
        // state in the list waiting for the same trigger does not see it.
        for (const auto& c : s.when)
            if (c.kind == StateCondition::Kind::Trigger) triggers_[c.parameter] = false;
        auto it = layers_.find(s.layer);
        // A parameter condition holds for many frames: it starts its state once, not every frame.
        if (it != layers_.end() && it->second.state == static_cast<int>(i)) continue;
        played_.push_back(s.name);
        Begin(static_cast<int>(i));
    }
}

// Conditions come first so that a state they start is already posed in this frame.
void Animator::Update() {
    CheckConditions();
    const float dt = engine().time.deltaTime * speed;
    // Events fired in Advance can start a state on a new layer and so add to layers_ during the
    // walk. Working from copied numbers avoids that, and a layer added this way first advances in
    // the next Update.
    std::vector<int> layers;
    for (auto& [layer, p] : layers_) layers.push_back(layer);
    for (int layer : layers) Advance(layer, dt);
}

void Animator::Advance(int layer, float dt) {
    // A copy, because an event below may restart this layer; p.state is compared with the live
    // entry at the end.
    Playing p = layers_[layer];
    // A finished state no longer writes its pose, so other code can move the objects from then on.
    if (p.state < 0 || p.done) return;
    const AnimatorState& s = states[static_cast<std::size_t>(p.state)];
    const float from = p.time;
    const bool fresh = p.fresh;
    float to = from + dt;
    bool ended = false;
    // A state without length is a fixed pose sampled at time 0. Unless it loops, it ends in its
    // first Advance and can move on to "next" at once.
    if (s.length <= 0) {
        to = 0;
        ended = !s.loop;
    } else if (to >= s.length) {
        if (s.loop) {
            to = std::fmod(to, s.length);
        } else {
            // Time beyond the end is dropped, not handed on: at 0.9 of a length of 1, a step of
            // 0.25 stops at 1 and the next state begins at 0.
            to = s.length;
            ended = true;
        }
    }
    // The window leaves out from and includes to, so a key on a frame boundary fires in one frame,
    // not two. That would miss keys at time 0, hence the fresh case. After a wrap both ends count:
    // with length 2, going from 1.9 by 0.2 lands on 0.1, so keys at 1.95 and 0.05 fire and one at
    // 1 does not.
    auto passed = [&](float keyTime) {
        if (fresh && keyTime <= 0) return true;
        if (to >= from) return keyTime > from && keyTime <= to;
        return keyTime > from || keyTime <= to;  // wrapped round a loop
    };
    // The new time is stored before anything fires; written afterwards, it would overwrite a state
    // that an event had just begun on this layer.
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
    // Switches go before events, each group in list order and not by key time, and both see the
    // pose already written for this frame.
    for (const SwitchKey* k : switches)
        if (Object* o = k->target.get()) o->SwitchOn(k->on);
    for (auto& e : events) e.Invoke();
    // Follow "next" only if the layer was left alone: an event that played another state changes
    // the index, and one that restarted this state clears done. A "next" that matches no state
    // leaves the layer finished.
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
        if (!track.position.empty()) o->localPosition = Sample(track.position, time);
        // Angles are interpolated one by one before the conversion, so keys of 350 and 10 pass
        // through 180 halfway and do not take the short way round.
        if (!track.rotation.empty()) o->localRotation = Quat::Euler(Sample(track.rotation, time));
    }
    for (const auto& track : s.fields) {
        Object* o = track.target.get();
        if (!o || track.keys.empty()) continue;
        // Looked up by name on each call, so a component missing from the target just skips the
        // track.
        Component* c = o->Get(track.component);
        if (!c || !c->type()) continue;
        const FieldInfo* f = c->type()->Field(track.field);
        std::string error;
        // The number goes through the field's own text parser, which lets one kind of track drive
        // fields of different types.
        if (f) f->parse(*c, FormatNumber(Sample(track.keys, time).x), error);
    }
}

}  // namespace engine
