#include "app/PlayerView.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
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
