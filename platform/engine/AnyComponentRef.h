/*
 * Converts a component reference to and from the text form PATH#Type. Read handles JSON in two
 * steps: it checks the form at once and defers the lookup, while Parse looks the object up
 * immediately and reports failure through its error text. Text writes the form that both accept,
 * with "null" for an empty reference.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Object.h"

namespace engine {

// A reference to a component of any type, written as the object's path and the type's
// registered name: "/Player#FirstPersonController".
template <>
struct FieldCodec<Ref<Component>> {
    static std::string Name() { return "component"; }
    static bool Split(std::string_view text, std::string& path, std::string& type) {
        // Splits at the last '#', so the path may contain one itself: "/A#1#Camera" gives "/A#1"
        // and "Camera". An empty path or type is refused.
        auto hash = text.rfind('#');
        if (hash == std::string_view::npos || hash == 0 || hash + 1 == text.size()) return false;
        path = std::string(text.substr(0, hash));
        type = std::string(text.substr(hash + 1));
        return true;
    }
    static bool Read(Ref<Component>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) return v = nullptr, true;
        std::string path, type;
        if (!j.is_string() || !Split(j.get<std::string>(), path, type)) {
            ctx.Fail("expected \"PATH#Type\" for a component, found " + JsonText(j));
            return false;
        }
        // The deferred lookup writes through this address, so the reference must not move before
        // it runs, for example by its vector reallocating.
        Ref<Component>* field = &v;
        ctx.Defer([field, path, type](LoadContext& c) {
            Object* o = c.ResolvePath(path);
            Component* comp = o ? o->Get(type) : nullptr;
            if (!comp) {
                c.Fail("no " + type + " on an object at \"" + path + "\"");
                return false;
            }
            *field = comp;
            return true;
        });
        return true;
    }
    static std::string Text(const Ref<Component>& v) {
        return v ? detail::ObjectPathText(v->owner()) + "#" + std::string(v->TypeName()) : "null";
    }
    static bool Parse(Ref<Component>& v, std::string_view s, std::string& err) {
        if (s == "null" || s.empty()) return v = nullptr, true;
        std::string path, type;
        if (!Split(s, path, type)) return err = "expected PATH#Type", false;
        Object* o = detail::FindObjectForText(path, err);
        if (!o) return false;
        Component* comp = o->Get(type);
        if (!comp) return err = "object \"" + path + "\" has no " + type, false;
        v = comp;
        return true;
    }
    static void Remap(Ref<Component>& v, const RemapFn& map) {
        // An empty reference is left alone; the cast relies on the map answering a component with
        // a component.
        if (Component* c = v.get()) v = static_cast<Component*>(map(c));
    }
};

}  // namespace engine
