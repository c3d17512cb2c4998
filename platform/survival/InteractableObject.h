#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace survival {

class EntityEventHandler;

// Something in the world the player can look at and use. The interaction ray calls these in
// this order as the player's view meets, stays on and leaves it; interact comes from the
// player's interact control. Kinds of objects (pickups, loot boxes, doors) override them.
class InteractableObject : public engine::Component {
public:
    static constexpr std::string_view TypeName = "InteractableObject";
    static void Reflect(engine::TypeBuilder<InteractableObject>& t) {
        t.Field("m_InteractionEnabled", &InteractableObject::m_InteractionEnabled)
            .Field("m_InteractionText", &InteractableObject::m_InteractionText);
    }

    bool m_InteractionEnabled = true;
    std::string m_InteractionText;

    virtual void OnRaycastStart(EntityEventHandler& player) {}
    virtual void OnRaycastUpdate(EntityEventHandler& player) {}
    virtual void OnRaycastEnd(EntityEventHandler& player) {}
    virtual void OnInteract(EntityEventHandler& player) {}
    virtual void OnInteractHold(EntityEventHandler& player) {}
};

}  // namespace survival
