/*
 * Runs an NPC's bursts of shots. Fire picks the number of shots and starts Burst as a routine,
 * which calls Shot until the count is reached or the target is no longer valid. Shot casts a ray,
 * pushes the first foreign object on it, hurts it according to its layer and reports back through
 * aim. Until aim is set, Fire does nothing.
 */
#include "platform/npckit/NPCAttack.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/npckit/CharacterDamage.h"
#include "platform/npckit/KitRandom.h"
#include "platform/npckit/VoiceSource.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/survival/EntityEventHandler.h"

namespace npckit {

void NPCAttack::Reflect(engine::TypeBuilder<NPCAttack>& t) {
    t.Field("damage", &NPCAttack::damage)
        .Field("playerDamage", &NPCAttack::playerDamage)
        .Field("burstShots", &NPCAttack::burstShots)
        .Field("randomShots", &NPCAttack::randomShots)
        .Field("fireRate", &NPCAttack::fireRate)
        .Field("force", &NPCAttack::force)
        .Field("melee", &NPCAttack::melee)
        .Field("meleeRange", &NPCAttack::meleeRange)
        .Field("fireSnd", &NPCAttack::fireSnd)
        .Field("fireSndMinPitch", &NPCAttack::fireSndMinPitch)
        .Field("muzzleFlash", &NPCAttack::muzzleFlash)
        .Field("onPlayerHit", &NPCAttack::onPlayerHit)
        .Op("Fire", &NPCAttack::Fire)
        .Op("shotsFired", &NPCAttack::shotsFired);
}

void NPCAttack::Fire() {
    if (firing_ || !aim || !owner()) return;
    // Index leaves out its upper bound, hence the + 1: burstShots 3 and randomShots 2 give 3 to 5
    // shots.
    const int extra = randomShots > 0 ? KitRandom::Of(engine()).Index(randomShots + 1) : 0;
    StartRoutine(Burst(melee ? 1 : std::max(1, burstShots) + extra), "Burst");
}

engine::Routine NPCAttack::Burst(int shots) {
    firing_ = true;
    for (int i = 0; i < shots && aim && aim->TargetValid(); ++i) {
        Shot();
        // No wait follows the last shot: 3 shots at 0.15 s keep firing_ set for about 0.3 s.
        if (i + 1 < shots) co_await engine::Wait{fireRate};
    }
    firing_ = false;
}

void NPCAttack::Shot() {
    engine::Object& self = object();
    const engine::Vec3 eye = aim->EyePoint();
    const engine::Vec3 to = aim->AimPoint() - eye;
    const float distance = to.Length();
    // Written this way round to turn away a NaN distance too, before the division and before the
    // shot is counted.
    if (!(distance > 1e-5f)) return;
    const engine::Vec3 dir = to / distance;
    ++shots_;
    KitRandom& random = KitRandom::Of(engine());
    if (auto* voice = self.Get<VoiceSource>(); voice && fireSnd) {
        voice->pitch = random.Range(fireSndMinPitch, 1);
        voice->PlayOneShot(fireSnd);
    }
    ++flashes_;
    if (engine::Object* flash = muzzleFlash.get()) flash->SwitchOn(true);

    // A target 10 away gets a ray of 14; melee reach ignores the distance.
    const float length = melee ? meleeRange : distance + 4;
    physics::RaycastHit first;
    bool found = false;
    // The carrier's own object and children are passed over; stopping at the first hit left relies
    // on the hits coming nearest first.
    for (const physics::RaycastHit& h :
         physics::RaycastAll(eye, dir, length, aim->ShotMask(), physics::TriggerQuery::Ignore)) {
        engine::Object* o = h.object.get();
        if (!o || o == &self || o->IsChildOf(&self)) continue;
        first = h;
        found = true;
        break;
    }
    if (!found) return;
    engine::Object& hit = *first.object.get();
    if (physics::Rigidbody* body = first.rigidbody.get())
        body->AddForce(dir * force, physics::ForceMode::Impulse);
    const int layer = hit.layer;
    // A hit reaches a character through its hub, as every weapon's does.
    auto hubHit = [&](survival::EntityEventHandler& hub, float amount) {
        // The hub takes a change in health, so damage goes in negative: 20 becomes -20.
        survival::HealthEventData data(-amount);
        data.Damager = self.GetAbove<survival::EntityEventHandler>();
        data.HitPoint = first.point;
        data.HitDirection = dir;
        data.HitImpulse = force;
        data.HitCollider = first.collider.get();
        hub.ChangeHealth.Try(data);
    };
    if (layer == 11) {
        if (auto* hub = hit.GetAbove<survival::EntityEventHandler>()) hubHit(*hub, playerDamage);
        onPlayerHit.Invoke();
    } else if (layer == 13) {
        const float amount = random.Range(damage, 2 * damage);
        auto* hub = hit.GetAbove<survival::EntityEventHandler>();
        // Just one path applies the damage: the hub if it has a decider for health changes,
        // otherwise the damage component directly.
        if (hub && hub->ChangeHealth.HasDecider())
            hubHit(*hub, amount);
        else if (auto* target = hit.GetAbove<CharacterDamage>())
            target->ApplyDamage(amount, dir, eye, &self, false, false, first.rigidbody.get(), force);
    }
    // Tested again because the damage and actions above run other code that may have cleared aim.
    if (aim) aim->ShotLanded(layer, hit);
}

}  // namespace npckit
