#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"
#include "platform/survival/AttemptEvent.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/HealthEventData.h"
#include "platform/survival/ObservableValue.h"

namespace survival {

// The hub every living entity carries (the player, animals): the values, requests and messages
// its components talk through. It has no behaviour beyond creating them.
class EntityEventHandler : public engine::Component {
public:
    static constexpr std::string_view TypeName = "EntityEventHandler";
    static void Reflect(engine::TypeBuilder<EntityEventHandler>& t) {
        t.Op("SendDeath", &EntityEventHandler::SendDeath)
            .Op("SendRespawn", &EntityEventHandler::SendRespawn)
            .Op("CurrentHealth", &EntityEventHandler::CurrentHealth)
            .Op("TryChangeHealth", &EntityEventHandler::TryChangeHealth);
    }

    ObservableValue<float> Health{100.0f};
    // Decided by the entity's vitals; its listeners hear of every change that went through.
    AttemptEvent<HealthEventData> ChangeHealth;
    // Who dealt the last change of health that went through (none for the game's own sources).
    engine::Ref<EntityEventHandler> LastDamager;
    ObservableValue<bool> IsGrounded{true};
    ObservableValue<engine::Vec3> Velocity;
    EventMessage<float> Land;
    EventMessage<> Death;
    EventMessage<> Respawn;

    // Sends Death; for scripts, tests and the console.
    void SendDeath() { Death.Send(); }
    void SendRespawn() { Respawn.Send(); }
    float CurrentHealth() const { return Health.Get(); }
    // Tries a health change as the game's own damage sources do (no damager, no hit point).
    bool TryChangeHealth(float delta) { return ChangeHealth.Try(HealthEventData(delta)); }
};

}  // namespace survival
