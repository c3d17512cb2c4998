/*
 * Two behaviours a brain can run: strolling around a home point and running from a threat. Both
 * steer through the brain's CreatureMovement and do nothing without one. Wandering alternates
 * between walking and pausing, with waitUntil_ as its state; fleeing picks a threat from sight or
 * from a remembered hit, then plans its route anew at intervals while it stays valid.
 */
#include "platform/survival/CreatureActions.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/survival/CreatureMovement.h"
#include "platform/survival/EntityDetection.h"
#include "platform/survival/EntityEventHandler.h"

namespace survival {

void WanderAction::Reflect(engine::TypeBuilder<WanderAction>& t) {
    t.Base<AIAction>();
    t.Field("m_Radius", &WanderAction::m_Radius).Field("m_Pause", &WanderAction::m_Pause);
}

void WanderAction::OnStart() { m_RepeatType = 1; }

void WanderAction::Activate(AIBrain&) {
    // Home is taken once, so being interrupted and activated again elsewhere does not shift the
    // area it roams.
    if (!homeSet_) {
        home_ = object().Position();
        homeSet_ = true;
    }
    waitUntil_ = 0;
}

void WanderAction::OnUpdate(AIBrain& brain) {
    CreatureMovement* m = brain.Movement();
    if (!m) return;
    const double now = engine().time.time;
    if (m->Agent() && m->Agent()->hasPath() && !m->ReachedDestination()) return;
    // Zero means no pause has begun. Arriving at time 10 with a pause of 3 sets 13, and the next
    // walk starts at the first update from then on.
    if (waitUntil_ == 0) {
        waitUntil_ = now + m_Pause;
        return;
    }
    if (now < waitUntil_) return;
    seed_ = seed_ * 1664525u + 1013904223u;
    const float a = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 6.2831853f;
    seed_ = seed_ * 1664525u + 1013904223u;
    // The square root spreads points evenly over the disc instead of crowding the centre: a draw
    // of 0.25 with radius 8 gives a distance of 4.
    const float r = m_Radius * std::sqrt(static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24));
    m->MoveTo(home_ + engine::Vec3{r * std::sin(a), 0, r * std::cos(a)}, false);
    waitUntil_ = 0;
}

void FleeAction::Reflect(engine::TypeBuilder<FleeAction>& t) {
    t.Base<AIAction>();
    t.Field("m_Distance", &FleeAction::m_Distance)
        .Field("m_SafeDistance", &FleeAction::m_SafeDistance)
        .Field("m_HurtMemory", &FleeAction::m_HurtMemory);
}

void FleeAction::OnStart() {
    m_RepeatType = 1;
    // A priority of 0 is treated as not set.
    if (m_Priority == 0) m_Priority = 2;
}

FleeAction::~FleeAction() { listener_.Disconnect(); }

void FleeAction::Awake() {
    AIAction::Awake();
    hub_ = object().Get<EntityEventHandler>();
    if (auto* hub = hub_.get())
        listener_ = hub->ChangeHealth.Connect([this](const HealthEventData& d) {
            // Healing is ignored. A hit without a damager still renews hurtAt_ but clears the
            // attacker.
            if (d.Delta >= 0) return;
            hurtAt_ = engine().time.time;
            attacker_ = d.Damager ? d.Damager->owner() : nullptr;
        });
}

engine::Object* FleeAction::FindThreat(AIBrain& brain) {
    // A target in sight goes before the remembered attacker.
    if (EntityDetection* d = brain.Detection(); d && d->HasTarget()) return d->VisibleTargets().front().get();
    if (attacker_ && engine().time.time - hurtAt_ < m_HurtMemory) return attacker_.get();
    return nullptr;
}

bool FleeAction::CanActivate(AIBrain& brain) { return FindThreat(brain) != nullptr; }

bool FleeAction::StillValid(AIBrain& brain) {
    engine::Object* t = threat_.get();
    if (!t) return false;
    // A fresh hit keeps it running however far off the threat is.
    if (engine().time.time - hurtAt_ < m_HurtMemory) return true;
    return engine::Vec3::Distance(t->Position(), object().Position()) < m_SafeDistance;
}

void FleeAction::RunFrom(AIBrain& brain, engine::Object& threat) {
    CreatureMovement* m = brain.Movement();
    if (!m) return;
    engine::Vec3 away = object().Position() - threat.Position();
    away.y = 0;
    const float l = away.Length();
    // Standing on the same spot gives no direction to run in, so its own facing serves.
    away = l > 1e-3f ? away / l : object().Forward();
    // Straight away first; when that is off the mesh, a little to either side.
    for (float turn : {0.0f, 35.0f, -35.0f, 70.0f, -70.0f, 110.0f, -110.0f}) {
        const engine::Vec3 dir = engine::Quat::Euler(0, turn, 0) * away;
        if (m->MoveTo(object().Position() + dir * m_Distance, true)) return;
    }
}

void FleeAction::Activate(AIBrain& brain) {
    threat_ = FindThreat(brain);
    nextPlan_ = 0;
}

void FleeAction::OnUpdate(AIBrain& brain) {
    // When nothing is found the old threat stays, so it runs on until StillValid ends the action.
    if (engine::Object* t = FindThreat(brain)) threat_ = t;
    engine::Object* t = threat_.get();
    if (!t || engine().time.time < nextPlan_) return;
    nextPlan_ = engine().time.time + 0.5;
    RunFrom(brain, *t);
}

void FleeAction::OnDeactivate(AIBrain& brain) {
    if (CreatureMovement* m = brain.Movement()) m->Stop();
}

}  // namespace survival
