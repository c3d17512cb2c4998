#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace engine {

class Component;
class Object;
class Routine;

// One reflected field of a component type: read from scene data, shown and set as text
// by the console and the scenario runner, and remapped when a copy is made.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<std::string(const Component&)> text;
    std::function<bool(Component&, std::string_view, std::string&)> parse;
    std::function<void(Component&, const RemapFn&)> remap;
    bool inherited = false;  // listed by a base's registration
};

// One reflected operation. Overloads share a name; the caller picks by arguments.
struct OpInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    // Converts the arguments (exactly when `exact`) and calls; false when they do not fit.
    std::function<bool(Component&, std::span<const Value>, bool exact, Value& result)> call;
    bool inherited = false;  // listed by a base's registration
};

class TypeInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> copy;  // null when not copyable
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> operations;
    // The registered names of the bases whose fields and operations this type took over,
    // nearest first.
    std::vector<std::string> bases;
    // Whether the type has an Update or a FixedUpdate of its own (or from a base below
    // Component); the frame skips the components of types that have neither. Only for objects
    // of exactly this C++ type: a subclass registered under no name of its own is called always.
    bool hasUpdate = true;
    bool hasFixedUpdate = true;
    const std::type_info* cppType = nullptr;

    const FieldInfo* Field(std::string_view fieldName) const;
    // This type, or one of its bases, is called `typeName`.
    bool IsA(std::string_view typeName) const;
    bool HasOperation(std::string_view opName) const;
    // Calls the overload of `opName` that takes these arguments: exact types first, then
    // lenient conversion. Writes a reason to `error` when none fits.
    bool Call(Component& target, std::string_view opName, std::span<const Value> args, Value& result,
              std::string& error) const;
};

template <class T>
class TypeBuilder;

// Every component type the engine can build by name. The same registry serves scene
// loading, button actions, delayed calls, animation events and the scenario runner.
class TypeRegistry {
public:
    // Registers T under T::TypeName, calling T::Reflect(builder) for its fields and operations.
    template <class T>
    TypeInfo& Add();

    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

namespace detail {

// Whether T's Update (FixedUpdate) is another than Component's do-nothing one. A hook T hides
// from the registry (private, or from two bases) counts as its own.
template <class T>
constexpr bool HasOwnUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool HasOwnFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return true;
}

template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
std::optional<Bare<A>> ArgFrom(const Value& v, bool exact) {
    using B = Bare<A>;
    if constexpr (std::is_same_v<B, std::string_view>) {
        static_assert(!sizeof(A), "take std::string, not std::string_view, in reflected operations");
    } else if constexpr (std::is_same_v<B, double>) {
        auto f = ConvertValue<float>(v, exact);
        return f ? std::optional<double>(*f) : std::nullopt;
    } else if constexpr (std::is_pointer_v<B> && !std::is_same_v<B, Object*>) {
        static_assert(!sizeof(A), "reflected operations take Object*, not other pointers");
    } else {
        return ConvertValue<B>(v, exact);
    }
}

template <class R>
Value ResultToValue(R&& r) {
    using B = Bare<R>;
    if constexpr (std::is_same_v<B, double>)
        return static_cast<float>(r);
    else if constexpr (std::is_same_v<B, const char*>)
        return std::string(r);
    else
        return Value(std::forward<R>(r));
}

template <class A>
std::string ParamName() {
    using B = Bare<A>;
    if constexpr (std::is_same_v<B, bool>)
        return "bool";
    else if constexpr (std::is_same_v<B, int>)
        return "int";
    else if constexpr (std::is_same_v<B, float> || std::is_same_v<B, double>)
        return "float";
    else if constexpr (std::is_same_v<B, std::string>)
        return "string";
    else
        return "object";
}

// Starts a routine returned by a reflected operation on its component, the way a named
// routine start works.
void StartReflectedRoutine(Component& c, std::string_view name, Routine r);

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Takes over B's fields and operations (and, through B's registration, its bases'), so a
    // derived component lists only what it adds. A field or operation listed afterwards under
    // an inherited name (an operation: with the same parameters) replaces the inherited one in
    // its place. B needs a Reflect of its own, not a registration.
    template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeBuilder& Base() {
        TypeInfo scratch;
        TypeBuilder<B> inner(scratch);
        B::Reflect(inner);
        if constexpr (requires { B::TypeName; }) info_.bases.emplace_back(B::TypeName);
        for (auto& b : scratch.bases) info_.bases.push_back(std::move(b));
        for (auto& f : scratch.fields) {
            f.inherited = true;
            PutField(std::move(f));
        }
        for (auto& op : scratch.operations) {
            op.inherited = true;
            PutOp(std::move(op));
        }
        return *this;
    }

    template <class M, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Field(std::string name, M B::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<M>::Name();
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            return FieldCodec<M>::Read(static_cast<T&>(c).*member, j, ctx);
        };
        f.text = [member](const Component& c) {
            return FieldCodec<M>::Text(static_cast<const T&>(c).*member);
        };
        f.parse = [member](Component& c, std::string_view s, std::string& err) {
            return FieldCodec<M>::Parse(static_cast<T&>(c).*member, s, err);
        };
        f.remap = [member](Component& c, const RemapFn& map) {
            FieldCodec<M>::Remap(static_cast<T&>(c).*member, map);
        };
        return PutField(std::move(f));
    }

    // A field read and written through accessors, so that setting it has its side effects
    // (a slider's value raising its change event, say).
    template <class V, class B1, class B2>
    requires std::is_base_of_v<B1, T> && std::is_base_of_v<B2, T> TypeBuilder& Property(
        std::string name, V (B1::*getter)() const, void (B2::*setter)(V)) {
        using B = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<B>::Name();
        f.read = [getter, setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            B v = (static_cast<T&>(c).*getter)();
            if (!FieldCodec<B>::Read(v, j, ctx)) return false;
            (static_cast<T&>(c).*setter)(v);
            return true;
        };
        f.text = [getter](const Component& c) {
            return FieldCodec<B>::Text((static_cast<const T&>(c).*getter)());
        };
        f.parse = [getter, setter](Component& c, std::string_view s, std::string& err) {
            B v = (static_cast<T&>(c).*getter)();
            if (!FieldCodec<B>::Parse(v, s, err)) return false;
            (static_cast<T&>(c).*setter)(v);
            return true;
        };
        f.remap = [](Component&, const RemapFn&) {};
        return PutField(std::move(f));
    }

    template <class R, class B, class... A>
    requires std::is_base_of_v<B, T> TypeBuilder& Op(std::string name, R (B::*fn)(A...)) {
        return AddOp<R, A...>(std::move(name),
                              [fn](T& t, A... a) -> R { return (t.*fn)(std::forward<A>(a)...); });
    }
    template <class R, class B, class... A>
    requires std::is_base_of_v<B, T> TypeBuilder& Op(std::string name, R (B::*fn)(A...) const) {
        return AddOp<R, A...>(std::move(name),
                              [fn](T& t, A... a) -> R { return (t.*fn)(std::forward<A>(a)...); });
    }

private:
    // An inherited entry of the same name (and parameters) gives way to the new one.
    TypeBuilder& PutField(FieldInfo f) {
        for (auto& have : info_.fields)
            if (have.inherited && have.name == f.name) {
                have = std::move(f);
                return *this;
            }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& PutOp(OpInfo op) {
        for (auto& have : info_.operations)
            if (have.inherited && have.name == op.name && have.parameterTypes == op.parameterTypes) {
                have = std::move(op);
                return *this;
            }
        info_.operations.push_back(std::move(op));
        return *this;
    }

    template <class R, class... A, class F>
    TypeBuilder& AddOp(std::string name, F f) {
        OpInfo op;
        op.name = name;
        (op.parameterTypes.push_back(detail::ParamName<A>()), ...);
        op.call = [f, name](Component& c, std::span<const Value> args, bool exact, Value& result) {
            if (args.size() != sizeof...(A)) return false;
            return Invoke<R, A...>(f, static_cast<T&>(c), args, exact, result, name,
                                   std::index_sequence_for<A...>{});
        };
        return PutOp(std::move(op));
    }

    template <class R, class... A, class F, std::size_t... I>
    static bool Invoke(const F& f, T& t, std::span<const Value> args, bool exact, Value& result,
                       const std::string& name, std::index_sequence<I...>) {
        [[maybe_unused]] auto& unusedWhenNoArgs = args;
        (void)exact;
        std::tuple<std::optional<detail::Bare<A>>...> converted{detail::ArgFrom<A>(args[I], exact)...};
        if (!(std::get<I>(converted).has_value() && ...)) return false;
        if constexpr (std::is_same_v<R, void>) {
            f(t, std::move(*std::get<I>(converted))...);
            result = std::monostate{};
        } else if constexpr (std::is_same_v<R, Routine>) {
            detail::StartReflectedRoutine(t, name, f(t, std::move(*std::get<I>(converted))...));
            result = std::monostate{};
        } else {
            result = detail::ResultToValue(f(t, std::move(*std::get<I>(converted))...));
        }
        return true;
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::Add() {
    std::string name(T::TypeName);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::make_unique<T>(); };
    info->hasUpdate = detail::HasOwnUpdate<T>();
    info->hasFixedUpdate = detail::HasOwnFixedUpdate<T>();
    info->cppType = &typeid(T);
    if constexpr (std::is_copy_constructible_v<T>) {
        info->copy = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    TypeBuilder<T> builder(*info);
    T::Reflect(builder);
    TypeInfo& ref = *info;
    types_.insert_or_assign(name, std::move(info));
    return ref;
}

}  // namespace engine
