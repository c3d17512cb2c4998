#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Value.h"

namespace engine {

class Engine;

// One bound action of a widget: call `op` on the first `component` of `target`, with fixed
// arguments or, when it has none, with the widget's own value (a toggle's state, a slider's
// value). "Object" as the component means the object itself ("SwitchOn").
struct Action {
    Ref<Object> target;
    std::string component;
    std::string op;
    std::vector<Value> args;
    bool hasArgs = false;
};

// Actions bound in scene data plus listeners added at run time, called in that order.
class ActionList {
public:
    ActionList() = default;
    // A copied widget keeps the bound actions, not the run-time listeners of the original.
    ActionList(const ActionList& o) : actions(o.actions) {}
    ActionList& operator=(const ActionList& o) {
        actions = o.actions;
        return *this;
    }

    std::vector<Action> actions;

    Connection Connect(std::function<void(const Value&)> listener) {
        return listeners_.Connect(std::move(listener));
    }
    void DisconnectAll() { listeners_.DisconnectAll(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // Runs every action and listener; errors of single actions are logged and the rest run.
    void Invoke(const Value& eventValue = {});

private:
    Signal<const Value&> listeners_;
};

// Runs one action now. False, with the reason in `error`, when it cannot run.
bool RunAction(Engine& engine, const Action& action, const Value& eventValue, std::string& error);

// Built-in operations on an object itself, for actions and the console.
bool CallObjectOperation(Object& target, std::string_view op, std::span<const Value> args,
                         std::string& error);

template <>
struct FieldCodec<ActionList> {
    static std::string Name() { return "actions"; }
    static bool Read(ActionList& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const ActionList& v);
    static bool Parse(ActionList&, std::string_view, std::string& err) {
        err = "actions cannot be set from a text";
        return false;
    }
    static void Remap(ActionList& v, const RemapFn& map);
};

}  // namespace engine
