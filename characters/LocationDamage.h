#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace castaway {

class AI;

// A hit-box of an NPC's body (head, limbs): forwards hits to the NPC's damage component,
// scaled by `damageMultiplier` when the player is the attacker.
class LocationDamage : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LocationDamage";
    static void Reflect(engine::TypeBuilder<LocationDamage>& t);

    engine::Ref<AI> AIComponent;
    float damageMultiplier = 1;
    float damageForce = 2.75f;

    void OnEnable() override;
    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::Object* attacker,
                     bool isPlayer, bool isExplosion);
    void ApplyDamage(float damage, engine::Vec3 attackerPos, engine::Object* attacker, bool isPlayer,
                     bool isExplosion);
    // A player's hit of `damage` without a direction, for scene actions and the console.
    void PlayerHit(float damage);

private:
    void Forward(float damage, const engine::Vec3* attackDir, engine::Vec3 attackerPos,
                 engine::Object* attacker, bool isPlayer, bool isExplosion);

    bool headShotState = false;
    engine::Ref<engine::Object> myTransform;
    engine::Ref<physics::Rigidbody> thisRigidBody;
};

}  // namespace castaway
