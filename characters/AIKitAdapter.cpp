/*
 * Passes damage between an NPC's survival hub and its kit damage component. A loss of health
 * reaches TakeHit through the hub's decider, goes on through a body zone or straight to the damage
 * component, and the remaining hit points are written back to the hub. The damage component's
 * callbacks then pick whom to fight back, stamp the attack time and announce the death. Nearly
 * everything here uses ai_ unchecked, so HookSpawner or Hook has to run first.
 */
#include "characters/AIKitAdapter.h"

#include "characters/AI.h"
#include "characters/LocationDamage.h"
#include "characters/WaveController.h"
#include "platform/engine/Engine.h"
#include "platform/survival/EntityEventHandler.h"

namespace castaway {

using engine::Object;
using engine::Vec3;

AIKitAdapter::~AIKitAdapter() {
    // The decider's lambda captures this adapter, so the hub must drop it before the adapter is
    // gone; Unhook does not do that.
    if (auto* hub = hub_.get()) hub->ChangeHealth.ClearDecider();
    Unhook();
    // Cleared only while it still points here, so an adapter that has since taken the slot keeps
    // it.
    if (auto* d = spawnHook_.get(); d && d->spawnedCharacter == this) d->spawnedCharacter = nullptr;
}

void AIKitAdapter::HookSpawner(AI& ai) {
    ai_ = &ai;
    spawnHook_ = ai.object().Get<npckit::CharacterDamage>();
    if (spawnHook_) spawnHook_->spawnedCharacter = this;
}

void AIKitAdapter::Hook(AI& ai) {
    ai_ = &ai;
    Object& self = ai.object();
    weapon_ = ai.NPCAttackComponent.get();
    damage_ = ai.CharacterDamageComponent.get();
    if (weapon_) weapon_->aim = this;
    if (damage_) damage_->listener = this;
    // Hooking again on the same object keeps the hub and its decider; a hub that is missing or
    // belongs to another object is looked up afresh.
    if (!hub_ || hub_->owner() != &self) {
        hub_ = self.Get<survival::EntityEventHandler>();
        if (hub_)
            hub_->ChangeHealth.SetDecider([this](const survival::HealthEventData& d) { return TakeHit(d); });
    }
    if (hub_ && damage_) hub_->Health.Set(damage_->hitPoints);
}

void AIKitAdapter::Unhook() {
    if (auto* d = damage_.get(); d && d->listener == this) d->listener = nullptr;
    if (auto* a = weapon_.get(); a && a->aim == this) a->aim = nullptr;
}

bool AIKitAdapter::TakeHit(const survival::HealthEventData& data) {
    AI& ai = *ai_;
    npckit::CharacterDamage* damage = ai.CharacterDamageComponent.get();
    if (!damage || damage->dead()) return false;
    // Only losses go further. Delta is negative for them, so a Delta of -20 is passed on as 20
    // points of damage.
    if (data.Delta >= 0) return true;
    Object* attacker = data.Damager ? data.Damager->owner() : nullptr;
    const bool isPlayer = attacker && attacker->tag == "Player";
    // With no attacker, the source is placed one HitDirection back from the hit point, so the
    // damage component still gets a position.
    const Vec3 from = attacker ? attacker->Position() : data.HitPoint - data.HitDirection;
    Object* part = data.HitCollider ? data.HitCollider->owner() : nullptr;
    // A zone is used only if the struck part hangs under this NPC and the zone names this AI; any
    // other hit goes to the damage component directly, with the part's rigidbody and the impulse.
    LocationDamage* zone = part && part->IsChildOf(&ai.object()) ? part->GetAbove<LocationDamage>() : nullptr;
    if (zone && zone->AIComponent.get() == &ai) {
        zone->ApplyDamage(-data.Delta, data.HitDirection, from, attacker, isPlayer, false);
    } else {
        physics::Rigidbody* body = part ? part->Get<physics::Rigidbody>() : nullptr;
        damage->ApplyDamage(-data.Delta, data.HitDirection, from, attacker, isPlayer, false, body,
                            data.HitImpulse);
    }
    if (hub_) hub_->Health.Set(damage->hitPoints);
    return true;
}

void AIKitAdapter::BeforeDamage(npckit::CharacterDamage& damage, const npckit::DamageHit& hit) {
    AI& ai = *ai_;
    // The target changes on the first qualifying hit only: ai.damaged, set below, blocks further
    // changes while it stays set. A Share() of 0.7 leaves the target alone, 0.6 lets the hit
    // count.
    if (ai.damaged || ai.huntPlayer || damage.Share() >= 0.65f || !hit.attacker || hit.isExplosion) return;
    if (hit.isPlayer) {
        if (ai.ignoreFriendlyFire) return;
        ai.target = ai.Player();
        ai.targetEyeHeight = ai.CapsuleHeight() * 0.25f;
        ai.TargetAIComponent = nullptr;
        ai.playerAttacked = true;
        ai.damaged = true;
        return;
    }
    AI* other = hit.attacker->Get<AI>();
    // An attacker of the same faction, or one without an AI, leaves the target as it was.
    if (other && other->factionNum != ai.factionNum) {
        ai.target = hit.attacker.get();
        ai.TargetAIComponent = other;
        ai.targetEyeHeight = other->eyeHeight;
        ai.damaged = true;
    }
}

void AIKitAdapter::AfterDamage(npckit::CharacterDamage& damage, const npckit::DamageHit&) {
    // AIPerception reads this time: for the next 6 seconds a player behind the NPC is not ruled
    // out.
    ai_->attackedTime = static_cast<float>(ai_->Now());
    if (hub_) hub_->Health.Set(damage.hitPoints);
    WaveController::HideFromPlayer(*ai_);
}

void AIKitAdapter::BeforeDeath(npckit::CharacterDamage&) {
    AI& ai = *ai_;
    ai.dead_ = true;
    Object* parent = ai.object().parent();
    // The parent's wave controller comes first, since Find may return one that belongs to a
    // different group.
    WaveController* wave = parent ? parent->Get<WaveController>() : nullptr;
    if (!wave) wave = WaveController::Find(ai.engine());
    if (wave) wave->Remove(ai);
    if (ai.vocalFx) ai.vocalFx->Stop();
    ai.StopAllRoutines();
}

void AIKitAdapter::AfterDeath(npckit::CharacterDamage&) {
    // The death is announced once, on the entity's hub; whoever cares listens there.
    if (hub_) {
        // Zeroed before Death is sent, so its listeners already read no health.
        hub_->Health.Set(0);
        hub_->Death.Send();
    }
}

bool AIKitAdapter::TargetValid() const {
    const AI& ai = *ai_;
    Object* t = ai.target.get();
    if (!t) return false;
    if (ai.IsPlayerTarget()) return true;
    // Target and TargetAIComponent must name the same object; changing one without the other makes
    // an NPC target invalid.
    return ai.TargetAIComponent && ai.TargetAIComponent->enabled() && t == &ai.TargetAIComponent->object();
}

Vec3 AIKitAdapter::EyePoint() const { return ai_->EyePoint(); }

Vec3 AIKitAdapter::AimPoint() const { return ai_->lastVisibleTargetPosition; }

int AIKitAdapter::ShotMask() const { return ai_->searchMask; }

void AIKitAdapter::ShotLanded(int layer, Object&) {
    if (layer == 11 || layer == 0) WaveController::HideFromPlayer(*ai_);
}

void AIKitAdapter::OnSpawned(npckit::NPCSpawner& spawner) {
    AI& ai = *ai_;
    ai.spawned = true;
    ai.NPCSpawnerComponent = &spawner;
    ai.waypointGroup = spawner.waypointGroup.get();
    ai.huntPlayer = spawner.huntPlayer;
    ai.walkOnPatrol = false;
    ai.standWatch = false;
    // Comes last, so that SpawnNPC finds the spawner's waypoints and hunt flag already in place.
    ai.SpawnNPC();
}

}  // namespace castaway
