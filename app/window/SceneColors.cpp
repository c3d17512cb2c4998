/*
 * Picks one flat colour for a thing that is drawn. ColorOf walks from an object up through its
 * parents and takes the first colour that AuthoredColor finds in component data; when the whole
 * chain has none, DefaultColor chooses from the tag, name, layer and shape of the object it
 * started with. GroundColor stands apart and works from height and slope. No state is kept between
 * calls.
 */
#include "app/window/SceneColors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"

namespace castaway::window {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Widgets carry colours too; they are not the object's look in the world.
bool IsWidget(std::string_view type) {
    static constexpr std::array<std::string_view, 4> widgets{"Image", "Text", "Button", "Toggle"};
    return std::find(widgets.begin(), widgets.end(), type) != widgets.end();
}

}  // namespace

bool AuthoredColor(const engine::Object& object, engine::Color& out) {
    for (const auto& c : object.components()) {
        const engine::TypeInfo* type = c->type();
        if (!type || IsWidget(c->TypeName())) continue;
        // materialColor is tried first and so wins when a component has both fields. Text that
        // does not parse counts as no colour, and the search goes on.
        for (const char* name : {"materialColor", "color"}) {
            const engine::FieldInfo* f = type->Field(name);
            if (!f) continue;
            engine::Color color;
            std::string why;
            // The field's text form is the colour codec's own, so read it back through it.
            if (engine::FieldCodec<engine::Color>::Parse(color, f->text(*c), why)) {
                out = color;
                return true;
            }
        }
    }
    return false;
}

// The first test that matches wins, so a name such as "Palm Rock" takes the tree colour, not the
// rock one. Tags are compared exactly, with case; words may stand anywhere in the lowered name, so
// "Campfire" matches fire.
engine::Color DefaultColor(std::string_view tag, std::string_view name, int layer, ShapeKind shape) {
    const std::string n = Lower(name);
    auto has = [&](std::string_view word) { return n.find(word) != std::string::npos; };
    if (tag == "Player") return {0.85f, 0.65f, 0.5f, 1};
    if (tag == "Ladder") return {0.55f, 0.38f, 0.2f, 1};
    if (tag == "Fire" || tag == "CompFire" || has("fire")) return {0.95f, 0.45f, 0.1f, 1};
    if (tag == "SleepBag" || has("sleeping")) return {0.25f, 0.45f, 0.7f, 1};
    if (tag == "Raft" || tag == "building") return {0.62f, 0.45f, 0.26f, 1};
    if (tag == "Machnic" || tag == "Master" || layer == 13) return {0.7f, 0.25f, 0.2f, 1};
    if (has("palm") || has("tree") || has("trunk")) return {0.45f, 0.32f, 0.18f, 1};
    if (has("leaf") || has("bush") || has("plant") || has("grass")) return {0.2f, 0.55f, 0.2f, 1};
    if (has("rock") || has("boulder") || has("stone") || has("cliff")) return {0.5f, 0.5f, 0.52f, 1};
    if (has("crate") || has("wood") || has("plank") || has("stair") || has("ramp") || has("step") ||
        has("ledge"))
        return {0.66f, 0.5f, 0.3f, 1};
    if (has("wall") || has("tower")) return {0.6f, 0.56f, 0.5f, 1};
    if (has("metal") || has("oil") || has("engine")) return {0.45f, 0.48f, 0.55f, 1};
    if (has("pickup") || has("item")) return {0.95f, 0.85f, 0.2f, 1};
    switch (shape) {
        case ShapeKind::Sphere:
            return {0.55f, 0.55f, 0.58f, 1};
        case ShapeKind::Capsule:
            return {0.5f, 0.4f, 0.3f, 1};
        case ShapeKind::Mesh:
            return {0.6f, 0.6f, 0.6f, 1};
        case ShapeKind::Box:
            break;
    }
    return {0.7f, 0.62f, 0.5f, 1};
}

engine::Color ColorOf(const engine::Object& object, ShapeKind shape) {
    for (const engine::Object* o = &object; o; o = o->parent()) {
        engine::Color c;
        if (AuthoredColor(*o, c)) return c;
    }
    // The fallback describes the object asked about, not the topmost parent where the walk ended.
    return DefaultColor(object.tag, object.name, object.layer, shape);
}

engine::Color GroundColor(float heightAboveWater, float slope, float peakHeight) {
    const engine::Color sand{0.86f, 0.8f, 0.58f, 1}, grass{0.3f, 0.58f, 0.25f, 1},
        rock{0.48f, 0.46f, 0.44f, 1}, seabed{0.7f, 0.66f, 0.5f, 1};
    if (heightAboveWater < 0) return seabed;
    if (slope > 0.55f) return rock;
    if (heightAboveWater < 0.5f) return sand;
    // The order of tests decides: with a peak of 10, flat ground at 0.3 is already sand, 5 is
    // grass and 8.5 is rock, being above 8. Peaks of 6 or less get no rock by height.
    if (peakHeight > 0 && heightAboveWater > 0.8f * peakHeight && peakHeight > 6) return rock;
    return grass;
}

}  // namespace castaway::window
