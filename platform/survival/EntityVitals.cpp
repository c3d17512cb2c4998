#include "platform/survival/EntityVitals.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/CreatureDeath.h"
#include "platform/survival/PlayerHub.h"

namespace survival {

void EntityVitals::Reflect(engine::TypeBuilder<EntityVitals>& t) {
    t.Field("m_MaxHealth", &EntityVitals::m_MaxHealth);
}

void EntityVitals::Awake() {
    hub_ = owner()->Get<EntityEventHandler>();
    if (!hub_) {
        engine().log.Error("EntityVitals on '" + owner()->Path() +
                           "' needs an entity hub on the same object");
        return;
    }
    hub_->ChangeHealth.SetDecider([this](const HealthEventData& d) { return TryChange_Health(d); });
}

void EntityVitals::OnDestroy() {
    if (hub_) hub_->ChangeHealth.ClearDecider();
    hub_ = nullptr;
}

bool EntityVitals::TryChange_Health(const HealthEventData& data) {
    if (!hub_) return false;
    float health = hub_->Health.Get();
    if (health <= 0 || data.Delta == 0) return false;
    hub_->LastDamager = data.Damager;
    hub_->Health.Set(std::clamp(health + data.Delta, 0.0f, m_MaxHealth));
    // A creature's or NPC's end, announced on its hub; the player's death is the death handler's
    // business, and a creature with death steps of its own announces it after them.
    if (hub_->Health.Get() <= 0 && !dynamic_cast<PlayerHub*>(hub_.get()) && !object().Get<CreatureDeath>())
        hub_->Death.Send();
    return true;
}

}  // namespace survival
