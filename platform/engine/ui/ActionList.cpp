/*
 * Loads a widget's bound actions from scene data and runs them when the widget fires. Reading has
 * two stages: Read checks the shape of each entry and fills it in at once, while looking up the
 * target and checking that it has the operation are deferred through the load context. At run time
 * Invoke hands the actions one by one to RunAction, which calls either a built-in object operation
 * or one registered for the component's type. A failed action comes back as false with a reason,
 * which Invoke logs before moving on.
 */
#include "platform/engine/ui/ActionList.h"

#include "platform/engine/Engine.h"

namespace engine {

void ActionList::Invoke(const Value& eventValue) {
    Engine* e = Engine::TryCurrent();
    // Copies: an action may rebind or destroy the widget that owns this list.
    auto acts = actions;
    for (const Action& a : acts) {
        std::string error;
        // With no current engine the bound actions are skipped without a message, but the
        // listeners below still run.
        if (e && !RunAction(*e, a, eventValue, error)) e->log.Error(error);
    }
    listeners_.Raise(eventValue);
}

bool CallObjectOperation(Object& target, std::string_view op, std::span<const Value> args,
                         std::string& error) {
    if (op == "SwitchOn" && args.size() == 1) {
        // The conversion is lenient (exact is false), so the argument need not already hold a
        // bool.
        auto b = ConvertValue<bool>(args[0], false);
        if (!b) return error = "Object.SwitchOn takes true or false", false;
        target.SwitchOn(*b);
        return true;
    }
    error = "Object has no operation '" + std::string(op) + "' taking " + std::to_string(args.size()) +
            " argument(s)";
    return false;
}

bool RunAction(Engine& engine, const Action& action, const Value& eventValue, std::string& error) {
    Object* target = action.target.get();
    if (!target)
        return error = "Action " + action.component + "." + action.op + ": its object is gone", false;
    std::vector<Value> args = action.args;
    // The widget's value is passed on only when the action has no arguments of its own: a toggle
    // turned on calls SwitchOn with true, while a button press, which carries no value, adds
    // nothing.
    if (!action.hasArgs && !std::holds_alternative<std::monostate>(eventValue)) args.push_back(eventValue);
    if (action.component == "Object") {
        if (CallObjectOperation(*target, action.op, args, error)) return true;
        // A dynamic value the operation does not take: try without it.
        if (!action.hasArgs && !args.empty()) return CallObjectOperation(*target, action.op, {}, error);
        return false;
    }
    Component* c = target->Get(action.component);
    if (!c || !c->type()) return error = "Action: '" + target->Path() + "' has no " + action.component, false;
    Value result;
    if (c->type()->Call(*c, action.op, args, result, error)) return true;
    // The operation may take no arguments, so it is tried again without the widget's value. The
    // second error goes to a separate string, so the caller sees why the first call failed.
    if (!action.hasArgs && !args.empty()) {
        std::string again;
        if (c->type()->Call(*c, action.op, {}, result, again)) return true;
    }
    return false;
}

namespace {
Value FromJson(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Must come before the is_number test, which is also true for integers: 2 becomes an int, 2.0
    // a float. Null, lists and objects end up as an empty value.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}
}  // namespace

bool FieldCodec<ActionList>::Read(ActionList& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("expected a list of actions, found " + JsonText(j));
        return false;
    }
    v.actions.clear();
    // Sized once before the loop because the deferred steps keep pointers into this vector;
    // growing it entry by entry could move the actions and leave those pointers dangling.
    v.actions.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& a = j[i];
        if (!a.is_object() || !a.contains("target") || !a["target"].is_string() || !a.contains("op") ||
            !a["op"].is_string()) {
            ctx.Fail("an action needs \"target\" (a path), \"component\" and \"op\", found " + JsonText(a));
            return false;
        }
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "args") {
                ctx.Fail("unknown key \"" + it.key() + "\" in an action");
                return false;
            }
        if (a.contains("component") && !a["component"].is_string()) {
            ctx.Fail("\"component\" of an action must be a type name, found " + JsonText(a["component"]));
            return false;
        }
        Action& act = v.actions[i];
        act.component = a.value("component", std::string("Object"));
        act.op = a["op"].get<std::string>();
        if (a.contains("args")) {
            if (!a["args"].is_array()) {
                ctx.Fail("\"args\" of an action must be a list");
                return false;
            }
            // Set even for an empty list, so "args": [] calls the operation with nothing instead
            // of the widget's value.
            act.hasArgs = true;
            for (auto& arg : a["args"]) act.args.push_back(FromJson(arg));
        }
        std::string path = a["target"].get<std::string>();
        Action* slot = &act;
        // Runs after this loop has moved on, so the path is captured by value and the action by
        // pointer. The list must not be resized or destroyed before then.
        ctx.Defer([slot, path](LoadContext& c) {
            Object* o = c.ResolvePath(path);
            if (!o) return c.Fail("action target: no object at \"" + path + "\""), false;
            slot->target = o;
            if (slot->component == "Object") {
                // Repeats the operation name known to CallObjectOperation; one added there is
                // refused at load until it is accepted here too.
                if (slot->op != "SwitchOn")
                    return c.Fail("Object has no operation \"" + slot->op + "\""), false;
                return true;
            }
            const TypeInfo* info = c.engine().registry.Find(slot->component);
            if (!info) return c.Fail("action: unknown component type \"" + slot->component + "\""), false;
            if (!info->HasOperation(slot->op))
                return c.Fail("action: " + slot->component + " has no operation \"" + slot->op + "\""), false;
            bool present = false;
            // Compares type infos by identity, so the target needs a component whose own type info
            // is the one found under that name.
            for (auto& comp : o->components())
                if (comp->type() == info) present = true;
            if (!present) return c.Fail("action target \"" + path + "\" has no " + slot->component), false;
            return true;
        });
    }
    return true;
}

// Lists target, component and operation of each action, separated by "; "; arguments are left out.
std::string FieldCodec<ActionList>::Text(const ActionList& v) {
    std::string out;
    for (auto& a : v.actions) {
        if (!out.empty()) out += "; ";
        out += detail::ObjectPathText(a.target.get()) + " " + a.component + "." + a.op;
    }
    return out;
}

void FieldCodec<ActionList>::Remap(ActionList& v, const RemapFn& map) {
    // A target that is empty or gone is left as it is and never reaches the map.
    for (auto& a : v.actions)
        if (Object* o = a.target.get()) a.target = static_cast<Object*>(map(o));
}

}  // namespace engine
