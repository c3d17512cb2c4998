#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace npckit {

class CharacterDamage;
class NPCSpawner;
class SpawnedCharacter;

// One hit as the damage component takes it.
struct DamageHit {
    float damage = 0;
    engine::Vec3 attackDir;  // zero when the form without a direction was used
    engine::Vec3 attackerPos;
    engine::Ref<engine::Object> attacker;
    bool isPlayer = false;
    bool isExplosion = false;
    engine::Ref<physics::Rigidbody> hitBody;
    float bodyForce = 0;
};

// What the character's behaviour adds to a hit, around the kit's own steps.
class DamageListener {
public:
    virtual ~DamageListener() = default;
    // Before the hit points change (hitPoints still holds the value before the hit).
    virtual void BeforeDamage(CharacterDamage&, const DamageHit&) {}
    // After they changed, before any death.
    virtual void AfterDamage(CharacterDamage&, const DamageHit&) {}
    // The hit points reached 0: before the death event and the kit's death steps.
    virtual void BeforeDeath(CharacterDamage&) {}
    // After the kit's death steps (the object may be about to go).
    virtual void AfterDeath(CharacterDamage&) {}
};

// A character's hit points and its death: with at most one rigid body the plain death (the
// object gives way to its dead body, or goes), otherwise the ragdoll's bodies go limp and the
// hit one is pushed.
class CharacterDamage : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CharacterDamage";
    static void Reflect(engine::TypeBuilder<CharacterDamage>& t);

    float hitPoints = 100;
    float initialHitPoints = 0;  // 0: the hit points the character starts with
    engine::Prefab deadReplacement;
    std::vector<engine::Ref<physics::Rigidbody>> bodies;  // the ragdoll's

    DamageListener* listener = nullptr;
    // Whom the spawner that makes the character tells (the character's behaviour hooks in here).
    SpawnedCharacter* spawnedCharacter = nullptr;
    engine::Ref<NPCSpawner> spawner;  // set by the spawner that made the character

    void Awake() override;

    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::Object* attacker,
                     bool isPlayer, bool isExplosion, physics::Rigidbody* hitBody, float bodyForce);
    // The form without a direction: the push goes from the attacker to the character.
    void ApplyDamage(float damage, engine::Vec3 attackerPos, engine::Object* attacker, bool isPlayer,
                     bool isExplosion, physics::Rigidbody* hitBody, float bodyForce);
    // A plain hit for the console and scene actions: no attacker.
    void TakeDamage(float damage);

    bool dead() const { return hitPoints <= 0; }
    bool ragdollActive() const { return ragdollActive_; }
    // hitPoints over the starting value.
    float Share() const;
    // The dead body that took the character's place, if any.
    engine::Object* deadBody() const { return deadBody_.get(); }

private:
    void Hit(const DamageHit& hit);
    void Die(const DamageHit& hit);

    bool ragdollActive_ = false;
    engine::Ref<engine::Object> deadBody_;
};

}  // namespace npckit
