#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace engine {

// One key of a nested structure in scene data (a story page, a sound clip, an animator state).
template <class S>
struct StructField {
    std::string key;
    bool required = false;
    std::function<bool(S&, const nlohmann::json&, LoadContext&)> read;
    std::function<std::string(const S&)> text;  // null: left out of the structure's text
    std::function<void(S&, const RemapFn&)> remap;
};

// Every key a nested structure reads, in the order registered, and what else its reading needs.
template <class S>
struct StructInfo {
    std::vector<StructField<S>> fields;
    // Reads a value that is not an object (a clip given by its name alone); null: refused.
    std::function<bool(S&, const nlohmann::json&, LoadContext&)> shorthand;
    // Runs once every key is read: rules between keys and ranges.
    std::vector<std::function<bool(S&, const nlohmann::json&, LoadContext&)>> checks;
    // Members no single key reads (a check fills them) that copies must still remap.
    std::vector<std::function<void(S&, const RemapFn&)>> remaps;

    const StructField<S>* Field(std::string_view key) const {
        for (const auto& f : fields)
            if (f.key == key) return &f;
        return nullptr;
    }
    std::string Keys() const {
        std::string out;
        for (const auto& f : fields) out += (out.empty() ? "" : ", ") + f.key;
        return out;
    }
};

// Registers the keys of a nested structure the way TypeBuilder registers a component's fields:
//     static void Reflect(engine::StructBuilder<Page>& s) { s.Field("name", &Page::name); }
// so that a key the structure does not have is refused like an unknown component field.
template <class S>
class StructBuilder {
public:
    enum class Need { Optional, Required };
    using ReadFn = std::function<bool(S&, const nlohmann::json&, LoadContext&)>;

    explicit StructBuilder(StructInfo<S>& info) : info_(info) {}

    template <class M>
    StructBuilder& Field(std::string key, M S::*member, Need need = Need::Optional) {
        return Field(
            std::move(key), member,
            [member](S& s, const nlohmann::json& j, LoadContext& ctx) {
                return FieldCodec<M>::Read(s.*member, j, ctx);
            },
            need);
    }

    // A member written in a layout of its own ([[time, x, y, z], ...]), read by `read`.
    template <class M>
    StructBuilder& Field(std::string key, M S::*member, ReadFn read, Need need = Need::Optional) {
        StructField<S> f;
        f.key = std::move(key);
        f.required = need == Need::Required;
        f.read = std::move(read);
        f.text = [member](const S& s) { return FieldCodec<M>::Text(s.*member); };
        f.remap = [member](S& s, const RemapFn& map) { FieldCodec<M>::Remap(s.*member, map); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A key that sets more than one member (a condition's "equals" sets its kind and value).
    StructBuilder& Key(std::string key, ReadFn read, Need need = Need::Optional) {
        StructField<S> f;
        f.key = std::move(key);
        f.required = need == Need::Required;
        f.read = std::move(read);
        info_.fields.push_back(std::move(f));
        return *this;
    }

    StructBuilder& Shorthand(ReadFn read) {
        info_.shorthand = std::move(read);
        return *this;
    }
    StructBuilder& Check(ReadFn check) {
        info_.checks.push_back(std::move(check));
        return *this;
    }
    template <class M>
    StructBuilder& Remapped(M S::*member) {
        info_.remaps.push_back([member](S& s, const RemapFn& map) { FieldCodec<M>::Remap(s.*member, map); });
        return *this;
    }

private:
    StructInfo<S>& info_;
};

// A structure read from scene data through its own registration.
template <class S>
concept ReflectedStruct = requires(StructBuilder<S>& b) {
    S::Reflect(b);
    { S::TypeName } -> std::convertible_to<std::string_view>;
};

// The registration of S, made once: it is a fixed table of what S reads, shared by every engine.
template <ReflectedStruct S>
const StructInfo<S>& StructOf() {
    static const StructInfo<S> info = [] {
        StructInfo<S> made;
        StructBuilder<S> builder(made);
        S::Reflect(builder);
        return made;
    }();
    return info;
}

namespace detail {
// "a story page", "an animator state".
inline std::string WithArticle(std::string_view name) {
    const bool vowel =
        !name.empty() && std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}
}  // namespace detail

template <ReflectedStruct S>
struct FieldCodec<S> {
    static std::string Name() { return std::string(S::TypeName); }

    static bool Read(S& v, const nlohmann::json& j, LoadContext& ctx) {
        const StructInfo<S>& info = StructOf<S>();
        if (!j.is_object()) {
            if (info.shorthand) return info.shorthand(v, j, ctx);
            ctx.Fail("expected " + detail::WithArticle(Name()) + " {" + info.Keys() + "}, found " +
                     JsonText(j));
            return false;
        }
        // Everything a read leaves unsaid is the structure's default, not what was there.
        v = S{};
        for (auto it = j.begin(); it != j.end(); ++it) {
            const StructField<S>* f = info.Field(it.key());
            if (!f) {
                LoadContext::Nested at(ctx, it.key(), LoadContext::Nested::Shown::LineOnly);
                ctx.Fail("unknown key \"" + it.key() + "\" of " + detail::WithArticle(Name()) +
                         " (keys: " + info.Keys() + ")");
                return false;
            }
            LoadContext::Nested at(ctx, it.key());
            if (!f->read(v, *it, ctx)) return false;
        }
        for (const auto& f : info.fields)
            if (f.required && !j.contains(f.key)) {
                ctx.Fail(detail::WithArticle(Name()) + " needs a \"" + f.key + "\"");
                return false;
            }
        for (const auto& check : info.checks)
            if (!check(v, j, ctx)) return false;
        return true;
    }

    static std::string Text(const S& v) {
        if constexpr (requires { S::Text(v); }) {
            return S::Text(v);
        } else {
            std::string out;
            for (const auto& f : StructOf<S>().fields)
                if (f.text) out += (out.empty() ? "" : ", ") + f.key + ": " + f.text(v);
            return "{" + out + "}";
        }
    }

    static bool Parse(S& v, std::string_view s, std::string& err) {
        if constexpr (requires { S::Parse(v, s, err); }) {
            return S::Parse(v, s, err);
        } else {
            err = detail::WithArticle(Name()) + " is set in scene data, not from a text";
            return false;
        }
    }

    static void Remap(S& v, const RemapFn& map) {
        for (const auto& f : StructOf<S>().fields)
            if (f.remap) f.remap(v, map);
        for (const auto& remap : StructOf<S>().remaps) remap(v, map);
    }
};

}  // namespace engine
