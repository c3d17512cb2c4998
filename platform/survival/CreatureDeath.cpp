/*
 * Runs a creature's end once, set off by its hub's Health value. Control is switched off first,
 * then the drop appears, and only then are the hub and the framework hook told, so their listeners
 * find a creature that has already stopped.
 */
#include "platform/survival/CreatureDeath.h"

#include "platform/engine/Engine.h"
#include "platform/survival/AIBrain.h"
#include "platform/survival/CreatureMovement.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/FrameworkHooks.h"

namespace survival {

void CreatureDeath::Reflect(engine::TypeBuilder<CreatureDeath>& t) {
    t.Field("m_DropOnDeath", &CreatureDeath::m_DropOnDeath)
        .Field("m_DestroyDelay", &CreatureDeath::m_DestroyDelay);
}

CreatureDeath::~CreatureDeath() { listener_.Disconnect(); }

void CreatureDeath::Awake() {
    hub_ = object().Get<EntityEventHandler>();
    if (!hub_) return;
    listener_ = hub_->Health.Connect([this](const float& health) {
        // Health may be set again at 0 while the body lies there; dead_ keeps that from dropping
        // loot twice.
        if (health <= 0 && !dead_) Die();
    });
}

void CreatureDeath::Die() {
    dead_ = true;
    engine::Object& self = object();
    if (auto* brain = self.Get<AIBrain>()) brain->SetEnabled(false);
    if (auto* movement = self.Get<CreatureMovement>()) {
        movement->Stop();
        movement->SetEnabled(false);
    }
    if (engine::Object* tmpl = m_DropOnDeath.root.get())
        engine().Clone(*tmpl, self.Position() + engine::Vec3{0, 0.3f, 0}, self.Rotation());
    hub_->Death.Send();
    const EntityEventHandler* by = hub_->LastDamager.get();
    // Listeners also learn whether the last damager was tagged as the player.
    FrameworkHooks::Of(engine()).died.Raise(self, by && by->object().tag == "Player");
    engine().Destroy(&self, m_DestroyDelay);
}

}  // namespace survival
