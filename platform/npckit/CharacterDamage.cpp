/*
 * Takes a character from hit to death. Both ApplyDamage forms and TakeDamage build one DamageHit
 * and pass it to Hit, which lowers hitPoints between two listener calls and goes on to Die when
 * none are left. Die reports the death, halts the character, then loosens the ragdoll or swaps the
 * object for its dead body.
 */
#include "platform/npckit/CharacterDamage.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/npckit/NPCSpawner.h"
#include "platform/survival/FrameworkHooks.h"

namespace npckit {

void CharacterDamage::Reflect(engine::TypeBuilder<CharacterDamage>& t) {
    t.Field("hitPoints", &CharacterDamage::hitPoints)
        .Field("initialHitPoints", &CharacterDamage::initialHitPoints)
        .Field("deadReplacement", &CharacterDamage::deadReplacement)
        .Field("bodies", &CharacterDamage::bodies)
        .Op("TakeDamage", &CharacterDamage::TakeDamage)
        .Op("Share", &CharacterDamage::Share);
}

void CharacterDamage::Awake() {
    if (initialHitPoints <= 0) initialHitPoints = hitPoints;
}

float CharacterDamage::Share() const {
    return initialHitPoints > 0 ? hitPoints / initialHitPoints : (hitPoints > 0 ? 1.0f : 0.0f);
}

void CharacterDamage::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                                  engine::Object* attacker, bool isPlayer, bool isExplosion,
                                  physics::Rigidbody* hitBody, float bodyForce) {
    Hit({damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, hitBody, bodyForce});
}

void CharacterDamage::ApplyDamage(float damage, engine::Vec3 attackerPos, engine::Object* attacker,
                                  bool isPlayer, bool isExplosion, physics::Rigidbody* hitBody,
                                  float bodyForce) {
    Hit({damage, {}, attackerPos, attacker, isPlayer, isExplosion, hitBody, bodyForce});
}

void CharacterDamage::TakeDamage(float damage) { Hit({damage, {}, {}, nullptr, false, false, nullptr, 0}); }

void CharacterDamage::Hit(const DamageHit& hit) {
    // A character at 0 takes no more hits, so later shots do not run the death steps again.
    if (hitPoints <= 0 || !owner()) return;
    if (listener) listener->BeforeDamage(*this, hit);
    hitPoints = std::max(hitPoints - hit.damage, 0.0f);
    if (listener) listener->AfterDamage(*this, hit);
    // Read again after the listener, which may have put hit points back; 30 less a hit of 50 is
    // held at 0 and leads to Die.
    if (hitPoints <= 0) Die(hit);
}

void CharacterDamage::Die(const DamageHit& hit) {
    // The listener and the death hooks run other code that may destroy this component, so the
    // reference is tested after each of them before going on.
    engine::Ref<CharacterDamage> self(this);
    // The character's behaviour announces the death on the entity's hub (its AfterDeath).
    if (listener) listener->BeforeDeath(*this);
    if (!self || !owner()) return;
    engine::Object& o = object();
    survival::FrameworkHooks::Of(engine()).died.Raise(o, hit.isPlayer);
    if (!self || !owner()) return;
    if (auto* agent = o.Get<navigation::NavAgent>()) {
        agent->Stop();
        agent->SetEnabled(false);
    }
    for (auto& c : o.components()) c->StopAllRoutines();
    // A ragdoll's object is not destroyed, so leaving the spawner's list here is what frees its
    // place.
    if (spawner) spawner->Unregister(&o);

    std::vector<physics::Rigidbody*> limbs;
    for (auto& b : bodies)
        if (b) limbs.push_back(b.get());
    if (limbs.size() > 1) {
        if (!ragdollActive_) {
            ragdollActive_ = true;
            for (physics::Rigidbody* b : limbs) b->isKinematic = false;
            engine::Vec3 dir = hit.attackDir;
            // From an attacker at the origin to a character at (3, 0, 4) this gives (0.6, 0, 0.8).
            if (dir == engine::Vec3{}) dir = (o.Position() - hit.attackerPos).Normalized();
            if (physics::Rigidbody* pushed = hit.hitBody.get())
                pushed->AddForce(dir * hit.bodyForce, physics::ForceMode::Impulse);
        }
    } else {
        // Cloned first, because the copy takes its pose and parent from the object destroyed
        // below.
        if (engine::Object* tmpl = deadReplacement.root.get())
            deadBody_ = engine().Clone(*tmpl, o.Position(), o.Rotation(), o.parent());
        engine().Destroy(&o);
    }
    if (listener && self) listener->AfterDeath(*this);
}

}  // namespace npckit
