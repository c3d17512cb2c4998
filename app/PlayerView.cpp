/*
 * Describes the world in plain words from components, marker labels and model names, reading live
 * state and storing nothing. CrosshairTarget finds the object being looked at; WhatItIs can then
 * climb from it through its parents until a pickup, mineable or interactable component yields a
 * text, with ThingCalled searching downwards for a name the component lacks. WhoItIs names
 * creatures by their model in the same way. The last two functions tell whether the world camera
 * has left the player and which way a bearing points.
 */
#include "app/PlayerView.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "inventory/RaycastManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/survival/FirstPersonView.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/ItemDatabase.h"
#include "platform/survival/ItemPickup.h"
#include "platform/survival/MineableObject.h"
#include "platform/survival/NavigationMarker.h"

namespace castaway {

namespace {

// Things the world shows that no item or marker names, by the model they are drawn as.
constexpr std::pair<const char*, const char*> kThings[] = {
    {"loot-box", "a supply box"},
    {"crate", "a crate"},
    {"sleeping-bag", "a sleeping bag"},
    {"campfire", "the campfire"},
    {"furnace", "the furnace"},
    {"healing-plant", "a healing plant"},
    {"boat", "the boat"},
    {"boat-engine", "the boat's engine"},
    {"raft", "the raft"},
    {"helicopter-wreck", "the helicopter wreck"},
    {"sign", "a sign"},
};

// "Supply box" as said inside a line: "the supply box".
std::string Definite(const std::string& label) {
    std::string s = label;
    // The capital is lowered only before a small letter, so "Supply box" gives "the supply box"
    // while "TV set" keeps its capitals.
    if (s.size() > 1 && std::isupper(static_cast<unsigned char>(s[0])) &&
        std::islower(static_cast<unsigned char>(s[1])))
        s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return "the " + s;
}

// "Tree" as said inside a line: "a tree".
std::string Indefinite(const std::string& kind) {
    std::string s = kind;
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    // The article follows the first letter after lowering: "Iron" gives "an iron", "Tree" gives "a
    // tree".
    const bool vowel = !s.empty() && std::string_view("aeiou").find(s[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + s;
}

// What the game calls the thing `o` is: the label of a marker on it or in it (the supply box's
// highlight), shown or not, or the words for the model it is drawn as.
std::string ThingCalled(const engine::Object& o) {
    // A marker's label wins over the model. Only the one marker that GetBelow returns is asked; if
    // its label is empty, the models decide.
    if (auto* marker = o.GetBelow<survival::NavigationMarker>(true); marker && !marker->m_Label.empty())
        return Definite(marker->m_Label);
    std::vector<engine::Renderer*> bodies;
    o.GetAllBelow<engine::Renderer>(bodies, true);
    // With several known models on one object, the first matching renderer decides, not the order
    // of the table.
    for (engine::Renderer* body : bodies)
        for (const auto& [mesh, words] : kThings)
            if (body->mesh == mesh) return words;
    return {};
}

std::string Joined(const std::vector<std::string>& tools) {
    std::string out;
    // The first tool gets no separator and the last gets " or ": three tools read "A, B or C", two
    // "A or B", and a single one stands alone.
    for (std::size_t i = 0; i < tools.size(); ++i)
        out += (i == 0 ? "" : i + 1 == tools.size() ? " or " : ", ") + tools[i];
    return out;
}

}  // namespace

std::string WhatItIs(const engine::Object& o) {
    // The object met may be just a part of the thing, so the search goes upwards and the nearest
    // describable ancestor wins. On one object a pickup comes before a mineable, and that before
    // an interactable. A mineable without an item name or an interactable without a text is passed
    // over, but a pickup always ends the climb.
    for (const engine::Object* p = &o; p; p = p->parent()) {
        if (auto* pickup = p->Get<survival::ItemPickup>()) {
            std::string name = pickup->HeldItemName();
            // The held name is a lookup key; it stays as the text when the database does not load
            // or does not know the item.
            if (auto items = survival::ItemDatabase::Load(o.engine(), "items"))
                if (auto d = items->GetItemByName(name)) name = d->DisplayName;
            // Reached only when neither the pickup nor the database gave a name.
            if (name.empty()) name = ThingCalled(pickup->object());
            const int count = pickup->HeldCount();
            // The number is shown from 2 up: 3 of "Wood" reads "3 Wood", 1 reads "Wood".
            if (count > 1) name = std::to_string(count) + " " + name;
            return pickup->m_InteractionText.empty() ? name : name + ": " + pickup->m_InteractionText;
        }
        if (auto* mine = p->Get<survival::MineableObject>(); mine && !mine->itemName.empty()) {
            const std::string kind = Indefinite(mine->itemName);
            return mine->m_Tools.empty() ? kind : kind + ": hit it with " + Joined(mine->m_Tools);
        }
        if (auto* use = p->Get<survival::InteractableObject>(); use && !use->m_InteractionText.empty()) {
            const std::string thing = ThingCalled(use->object());
            // With no word for the thing, the invitation stands alone, without a colon.
            return thing.empty() ? use->m_InteractionText : thing + ": " + use->m_InteractionText;
        }
    }
    return {};
}

engine::Object* CrosshairTarget(engine::Engine& engine) {
    engine::Object* player = engine.FindTagged("Player");
    if (!player) return nullptr;
    // The ray's answer is final even when it is null; the view is asked only for a player that has
    // no RaycastManager.
    if (auto* ray = player->GetBelow<RaycastManager>()) return ray->CastNow();
    auto* view = player->Get<survival::FirstPersonView>();
    return view ? view->LookingAt() : nullptr;
}

std::string WhoItIs(const engine::Object& o) {
    static constexpr std::pair<const char*, const char*> kFigures[] = {
        {"guard-spear", "a tribe guard"},
        {"guard-bow", "a tribe archer"},
        {"hunter", "a hunter"},
        {"boar", "a boar"},
        {"deer", "a deer"},
        {"bigfoot", "the big foot monster"},
        {"mechanic", "the mechanic"},
        {"master", "the master"},
        {"castaway", "a castaway"},
    };
    std::vector<engine::Renderer*> bodies;
    o.GetAllBelow<engine::Renderer>(bodies, true);
    // As in ThingCalled, the first renderer with a known model decides, so a creature's own figure
    // goes before the "Chase" check below.
    for (engine::Renderer* body : bodies)
        for (const auto& [mesh, words] : kFigures)
            if (body->mesh == mesh) return words;
    // The tribe's runners are drawn without a figure of their own.
    if (o.Get("Chase")) return "a tribe runner";
    return "a creature";
}

bool CutScenePlaying(engine::Engine& engine) {
    engine::Camera* camera = engine::Camera::World(engine);
    engine::Object* player = engine.FindTagged("Player");
    // A camera on the player object or anywhere below it is the player's own. With no world camera
    // or no tagged player the answer is false.
    return camera && player && !camera->object().IsChildOf(player) && &camera->object() != player;
}

std::string DirectionWord(float bearing) {
    // The size of the angle picks the band and the sign only the side: -45 gives "ahead-left", 90
    // gives "right", and exactly 110 already gives "behind-right". Nothing is wrapped, so 350
    // would read "behind"; bearings have to arrive within -180 to 180.
    const float b = std::abs(bearing);
    const char* side = bearing > 0 ? "right" : "left";
    if (b < 20) return "ahead";
    if (b < 70) return std::string("ahead-") + side;
    if (b < 110) return side;
    if (b < 160) return std::string("behind-") + side;
    return "behind";
}

}  // namespace castaway
