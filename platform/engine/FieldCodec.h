#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Value.h"

namespace engine {

class Engine;
class Object;
class Component;

// Maps a tracked thing of the original to its copy when an object tree is copied;
// things outside the copied tree map to themselves.
using RemapFn = std::function<Trackable*(Trackable*)>;

// What a field reader may ask of the loader that is building a scene or a template.
class LoadContext {
public:
    // Marks a list entry or a key below the field being read for as long as it lives, so that
    // a message names the place (stories[1]) and the line it stands on.
    class Nested {
    public:
        enum class Shown { InPlace, LineOnly };
        Nested(LoadContext& ctx, std::size_t index) : ctx_(ctx) {
            ctx.nested_.push_back({std::to_string(index), true, true});
        }
        Nested(LoadContext& ctx, std::string key, Shown shown = Shown::InPlace) : ctx_(ctx) {
            ctx.nested_.push_back({std::move(key), false, shown == Shown::InPlace});
        }
        ~Nested() { ctx_.nested_.pop_back(); }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        LoadContext& ctx_;
    };

    virtual ~LoadContext() = default;
    // Runs `resolve` once every object of the document exists (references, actions).
    virtual void Defer(std::function<bool(LoadContext&)> resolve) = 0;
    // "/Root/Child" within the document being loaded; null when there is none.
    virtual Object* ResolvePath(std::string_view path) = 0;
    // The template object of a prefab file under content/prefabs; null (and an error) when missing.
    virtual Object* Prefab(std::string_view name) = 0;
    // Records an error at the current place in the document. Readers return false after it.
    virtual void Fail(std::string message) = 0;
    virtual Engine& engine() = 0;

protected:
    // ".stories[1]" for the entries marked now.
    std::string NestedText() const;
    // The marked entries as steps of a JSON pointer ("stories", "1", "stroy").
    std::vector<std::string> NestedSteps() const;

private:
    struct Step {
        std::string token;
        bool index;
        bool shown;
    };
    std::vector<Step> nested_;
};

// How one field type is read from scene data, shown and parsed as text, and remapped in
// copies. Specialise it for a new field type.
template <class T, class Enable = void>
struct FieldCodec;

std::string JsonText(const nlohmann::json& j);  // short text of a value for error messages

template <>
struct FieldCodec<int> {
    static std::string Name() { return "int"; }
    static bool Read(int& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            auto wide = j.get<long long>();
            if (wide >= INT32_MIN && wide <= INT32_MAX) return v = static_cast<int>(wide), true;
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (d >= INT32_MIN && d <= INT32_MAX && d == static_cast<double>(static_cast<int>(d)))
                return v = static_cast<int>(d), true;
        }
        ctx.Fail("expected a whole number, found " + JsonText(j));
        return false;
    }
    static std::string Text(int v) { return std::to_string(v); }
    static bool Parse(int& v, std::string_view s, std::string& err) {
        if (auto p = ParseInt(s)) return v = *p, true;
        err = "expected a whole number, found \"" + std::string(s) + "\"";
        return false;
    }
    static void Remap(int&, const RemapFn&) {}
};

// A JSON number that is a finite float (1e39 is not).
bool ReadFiniteFloat(const nlohmann::json& j, float& out);

template <>
struct FieldCodec<float> {
    static std::string Name() { return "float"; }
    static bool Read(float& v, const nlohmann::json& j, LoadContext& ctx) {
        if (ReadFiniteFloat(j, v)) return true;
        ctx.Fail(std::string(j.is_number() ? "expected a number within float range" : "expected a number") +
                 ", found " + JsonText(j));
        return false;
    }
    static std::string Text(float v) { return FormatNumber(v); }
    static bool Parse(float& v, std::string_view s, std::string& err) {
        if (auto p = ParseFloat(s)) return v = *p, true;
        err = "expected a number, found \"" + std::string(s) + "\"";
        return false;
    }
    static void Remap(float&, const RemapFn&) {}
};

template <>
struct FieldCodec<bool> {
    static std::string Name() { return "bool"; }
    static bool Read(bool& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_boolean()) return v = j.get<bool>(), true;
        ctx.Fail("expected true or false, found " + JsonText(j));
        return false;
    }
    static std::string Text(bool v) { return v ? "true" : "false"; }
    static bool Parse(bool& v, std::string_view s, std::string& err) {
        if (auto p = ParseBool(s)) return v = *p, true;
        err = "expected true or false, found \"" + std::string(s) + "\"";
        return false;
    }
    static void Remap(bool&, const RemapFn&) {}
};

template <>
struct FieldCodec<std::string> {
    static std::string Name() { return "string"; }
    static bool Read(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) return v = j.get<std::string>(), true;
        ctx.Fail("expected a text, found " + JsonText(j));
        return false;
    }
    static std::string Text(const std::string& v) { return v; }
    static bool Parse(std::string& v, std::string_view s, std::string&) { return v = std::string(s), true; }
    static void Remap(std::string&, const RemapFn&) {}
};

// Scene data writes a 2-vector as [x, y].
template <>
struct FieldCodec<Vec2> {
    static std::string Name() { return "2-vector"; }
    static bool Read(Vec2& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const Vec2& v);
    static bool Parse(Vec2& v, std::string_view s, std::string& err);
    static void Remap(Vec2&, const RemapFn&) {}
};

template <>
struct FieldCodec<Vec3> {
    static std::string Name() { return "vector"; }
    static bool Read(Vec3& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const Vec3& v);
    static bool Parse(Vec3& v, std::string_view s, std::string& err);
    static void Remap(Vec3&, const RemapFn&) {}
};

template <>
struct FieldCodec<Color> {
    static std::string Name() { return "colour"; }
    static bool Read(Color& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const Color& v);
    static bool Parse(Color& v, std::string_view s, std::string& err);
    static void Remap(Color&, const RemapFn&) {}
};

// A reference to an object of the same document, written as its path ("/Canvas/Panel").
template <>
struct FieldCodec<Ref<Object>> {
    static std::string Name() { return "object"; }
    static bool Read(Ref<Object>& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const Ref<Object>& v);
    static bool Parse(Ref<Object>& v, std::string_view s, std::string& err);
    static void Remap(Ref<Object>& v, const RemapFn& map);
};

namespace detail {
// Finds the component of type C on the object at a path, for component references.
Object* FindObjectForText(std::string_view path, std::string& err);
std::string ObjectPathText(const Object* o);
}  // namespace detail

// A reference to a component, written as the path of its object: the first component of
// that type on it.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string Name() { return std::string(C::TypeName); }
    static bool Read(Ref<C>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v = nullptr, true;
        if (!j.is_string()) {
            ctx.Fail("expected the path of an object with a " + Name() + ", found " + JsonText(j));
            return false;
        }
        std::string path = j.get<std::string>();
        Ref<C>* field = &v;
        ctx.Defer([field, path](LoadContext& c) {
            Object* o = c.ResolvePath(path);
            if (!o) {
                c.Fail("no object at \"" + path + "\"");
                return false;
            }
            C* comp = o->template Get<C>();
            if (!comp) {
                c.Fail("object \"" + path + "\" has no " + Name());
                return false;
            }
            *field = comp;
            return true;
        });
        return true;
    }
    static std::string Text(const Ref<C>& v) { return v ? detail::ObjectPathText(v->owner()) : "null"; }
    static bool Parse(Ref<C>& v, std::string_view s, std::string& err) {
        if (s == "null" || s.empty()) return v = nullptr, true;
        Object* o = detail::FindObjectForText(s, err);
        if (!o) return false;
        C* comp = o->template Get<C>();
        if (!comp) {
            err = "object \"" + std::string(s) + "\" has no " + Name();
            return false;
        }
        v = comp;
        return true;
    }
    static void Remap(Ref<C>& v, const RemapFn& map) {
        if (C* c = v.get()) v = static_cast<C*>(map(c));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
    static bool Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected a list, found " + JsonText(j));
            return false;
        }
        // Sized first so that deferred readers can keep the address of each element.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::Nested entry(ctx, i);
            if (!FieldCodec<T>::Read(v[i], j[i], ctx)) return false;
        }
        return true;
    }
    static std::string Text(const std::vector<T>& v) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + FieldCodec<T>::Text(v[i]);
        return out + "]";
    }
    static bool Parse(std::vector<T>&, std::string_view, std::string& err) {
        err = "lists cannot be set from a text";
        return false;
    }
    static void Remap(std::vector<T>& v, const RemapFn& map) {
        for (auto& e : v) FieldCodec<T>::Remap(e, map);
    }
};

// A template an object tree can be copied from: a prefab file, named without its folder
// and extension ("environment" for content/prefabs/environment.json).
struct Prefab {
    std::string name;
    Ref<Object> root;
    explicit operator bool() const { return static_cast<bool>(root); }
};

template <>
struct FieldCodec<Prefab> {
    static std::string Name() { return "prefab"; }
    static bool Read(Prefab& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const Prefab& v) { return v.name.empty() ? "null" : v.name; }
    static bool Parse(Prefab& v, std::string_view s, std::string& err);
    static void Remap(Prefab&, const RemapFn&) {}
};

}  // namespace engine
