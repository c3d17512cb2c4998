#include "app/PlayerView.h"

#include <cmath>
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

namespace castaway {

std::string WhatItIs(const engine::Object& o) {
    for (const engine::Object* p = &o; p; p = p->parent()) {
        if (auto* pickup = p->Get<survival::ItemPickup>()) {
            std::string name = pickup->HeldItemName();
            if (auto items = survival::ItemDatabase::Load(o.engine(), "items"))
                if (auto d = items->GetItemByName(name)) return d->DisplayName;
            return name;
        }
        if (auto* mine = p->Get<survival::MineableObject>(); mine && !mine->itemName.empty())
            return mine->itemName;
        if (auto* use = p->Get<survival::InteractableObject>(); use && !use->m_InteractionText.empty())
            return use->m_InteractionText;
    }
    return {};
}

engine::Object* CrosshairTarget(engine::Engine& engine) {
    engine::Object* player = engine.FindTagged("Player");
    if (!player) return nullptr;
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
    return camera && player && !camera->object().IsChildOf(player) && &camera->object() != player;
}

std::string DirectionWord(float bearing) {
    const float b = std::abs(bearing);
    const char* side = bearing > 0 ? "right" : "left";
    if (b < 20) return "ahead";
    if (b < 70) return std::string("ahead-") + side;
    if (b < 110) return side;
    if (b < 160) return std::string("behind-") + side;
    return "behind";
}

}  // namespace castaway
