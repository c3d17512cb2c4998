/*
 * Looks up component types by name and calls their reflected operations with loosely typed
 * arguments. TypeInfo::Call tries the overloads of a name strictly, then with conversion, and on
 * failure builds a message listing the accepted forms. TypeRegistry owns the TypeInfo objects, and
 * a pointer from Find stays good until Add registers the same name again.
 */
#include "platform/engine/Registry.h"

#include <algorithm>

#include "platform/engine/Component.h"

namespace engine {

const FieldInfo* TypeInfo::Field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    return name == typeName || std::find(bases.begin(), bases.end(), typeName) != bases.end();
}

bool TypeInfo::HasOperation(std::string_view opName) const {
    return std::any_of(operations.begin(), operations.end(),
                       [&](const OpInfo& o) { return o.name == opName; });
}

bool TypeInfo::Call(Component& target, std::string_view opName, std::span<const Value> args, Value& result,
                    std::string& error) const {
    // An exact match first, without building a list: a delayed call fires through here.
    std::vector<const OpInfo*> overloads;
    bool named = false;
    for (const auto& op : operations)
        if (op.name == opName) {
            named = true;
            // An overload that does not fit returns false before its function is called, whether
            // the count or a conversion failed, so trying the next one cannot run an operation
            // twice.
            if (op.call(target, args, true, result)) return true;
        }
    if (named)
        for (const auto& op : operations)
            if (op.name == opName) overloads.push_back(&op);
    // Anything converts to a text, so when converting, the overloads taking fewer texts go
    // first: a 2 (or the console's "2") is the number, "island-1" still finds the text one.
    auto texts = [](const OpInfo* op) {
        return std::count(op->parameterTypes.begin(), op->parameterTypes.end(), "string");
    };
    // Stable, so overloads with equally many texts keep their listed order: (string), (int),
    // (float) are tried as (int), (float), (string).
    std::stable_sort(overloads.begin(), overloads.end(),
                     [&](const OpInfo* a, const OpInfo* b) { return texts(a) < texts(b); });
    for (const OpInfo* op : overloads)
        if (op->call(target, args, false, result)) return true;
    if (overloads.empty()) {
        error = name + " has no operation '" + std::string(opName) + "'";
        return false;
    }
    // The message reads like: Door.Open takes (int) or (string), not ("a", "b").
    std::string forms;
    for (const auto& op : operations) {
        if (op.name != opName) continue;
        std::string sig;
        for (auto& p : op.parameterTypes) sig += (sig.empty() ? "" : ", ") + p;
        forms += (forms.empty() ? "" : " or ") + ("(" + sig + ")");
    }
    std::string given;
    for (auto& a : args) given += (given.empty() ? "" : ", ") + ("\"" + ToText(a) + "\"");
    error = name + "." + std::string(opName) + " takes " + forms + ", not (" + given + ")";
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    // The map orders its keys, so the names come out sorted.
    for (auto& [k, v] : types_) out.push_back(k);
    return out;
}

namespace detail {
// Defined here because Registry.h only declares Component.
void StartReflectedRoutine(Component& c, std::string_view name, Routine r) {
    c.StartRoutine(std::move(r), name);
}
}  // namespace detail

}  // namespace engine
