/*
 * Funnels both ApplyDamage overloads and PlayerHit into Forward, which scales the hit and passes
 * it to the damage component found through the AI. A null attackDir tells Forward that no
 * direction is known. After a player's hit that the NPC survives, Forward also calls
 * WaveController.
 */
#include "characters/LocationDamage.h"

#include "characters/AI.h"
#include "characters/WaveController.h"
#include "platform/engine/Engine.h"

namespace castaway {

void LocationDamage::Reflect(engine::TypeBuilder<LocationDamage>& t) {
    t.Field("AIComponent", &LocationDamage::AIComponent)
        .Field("damageMultiplier", &LocationDamage::damageMultiplier)
        .Field("damageForce", &LocationDamage::damageForce)
        .Op("PlayerHit", &LocationDamage::PlayerHit);
}

void LocationDamage::OnEnable() {
    myTransform = owner();
    headShotState = false;
    thisRigidBody = object().Get<physics::Rigidbody>();
}

void LocationDamage::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                                 engine::Object* attacker, bool isPlayer, bool isExplosion) {
    Forward(damage, &attackDir, attackerPos, attacker, isPlayer, isExplosion);
}

void LocationDamage::ApplyDamage(float damage, engine::Vec3 attackerPos, engine::Object* attacker,
                                 bool isPlayer, bool isExplosion) {
    Forward(damage, nullptr, attackerPos, attacker, isPlayer, isExplosion);
}

void LocationDamage::PlayerHit(float damage) {
    // No attacker position is given, so the hit-box's own position stands in for it.
    Forward(damage, nullptr, object().Position(), engine().FindTagged("Player"), true, false);
}

void LocationDamage::Forward(float damage, const engine::Vec3* attackDir, engine::Vec3 attackerPos,
                             engine::Object* attacker, bool isPlayer, bool isExplosion) {
    AI* ai = AIComponent.get();
    npckit::CharacterDamage* hp = ai ? ai->CharacterDamageComponent.get() : nullptr;
    // A missing AI and an AI without a damage component end up here alike, and the hit is dropped.
    if (!hp) {
        engine().log.Info(
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script "
            "component, please set reference in inspector.");
        return;
    }
    // With a multiplier of 2, a hit of 10 deals 20 from the player and 10 from another attacker.
    const float dealt = isPlayer ? damage * damageMultiplier : damage;
    // The damage component has an overload for each case, so a missing direction is not passed on
    // as a zero vector.
    if (attackDir)
        hp->ApplyDamage(dealt, *attackDir, attackerPos, attacker, isPlayer, isExplosion, thisRigidBody.get(),
                        damageForce);
    else
        hp->ApplyDamage(dealt, attackerPos, attacker, isPlayer, isExplosion, thisRigidBody.get(),
                        damageForce);
    // The damage component hides the NPC too; the first of the two timers to end counts.
    if (isPlayer && ai && ai->owner() && !hp->dead()) WaveController::HideFromPlayer(*ai);
}

}  // namespace castaway
