#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/ActionList.h"
#include "platform/npckit/SoundClip.h"

namespace npckit {

class VoiceSource;

// What the weapon asks of the character that carries it.
class AttackAim {
public:
    virtual ~AttackAim() = default;
    // The burst goes on while this holds (the character still has a target worth shooting).
    virtual bool TargetValid() const = 0;
    virtual engine::Vec3 EyePoint() const = 0;
    virtual engine::Vec3 AimPoint() const = 0;
    virtual int ShotMask() const = 0;
    // A shot met something on `layer` (the player's 11, NPCs' 13, scenery 0, ...).
    virtual void ShotLanded(int layer, engine::Object& hit) {}
};

// An NPC's weapon. Fire starts a burst: `burstShots` shots plus up to `randomShots` more,
// `fireRate` seconds apart, each a ray from the eye towards the aim point (4 units past it)
// that hurts what it meets first: the player's hub takes `playerDamage`, an NPC a random amount
// in [damage, 2 x damage]. Unarmed NPCs (`melee`) strike at most `meleeRange` far, once a burst.
// A shot that lands on the player also runs `onPlayerHit`, the strike's own actions from the
// scene (a model's blow that hurts through its own component).
class NPCAttack : public engine::Component {
public:
    static constexpr std::string_view TypeName = "NPCAttack";
    static void Reflect(engine::TypeBuilder<NPCAttack>& t);

    float damage = 10;
    float playerDamage = 20;
    int burstShots = 1;
    int randomShots = 0;
    float fireRate = 0.15f;
    float force = 2;
    bool melee = false;
    float meleeRange = 2.5f;
    SoundClip fireSnd;
    float fireSndMinPitch = 0.9f;
    engine::Ref<engine::Object> muzzleFlash;
    engine::ActionList onPlayerHit;

    AttackAim* aim = nullptr;

    // Starts a burst unless one is under way.
    void Fire();
    bool firing() const { return firing_; }
    int shotsFired() const { return shots_; }
    int flashes() const { return flashes_; }

private:
    engine::Routine Burst(int shots);
    void Shot();

    bool firing_ = false;
    int shots_ = 0;
    int flashes_ = 0;
};

}  // namespace npckit
