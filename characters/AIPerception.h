#pragma once

#include "platform/engine/Math.h"

namespace engine {
class Object;
}

namespace castaway {

class AI;

// What an NPC sees and hears of its target: the check behind AI::CanSeeTarget, which the mode
// routines run about every 0.3 s and the attack runs on each pass. It keeps nothing of its own;
// every result lands in the AI's target fields, where the routines and the weapon read it.
class AIPerception {
public:
    explicit AIPerception(AI& ai) : ai_(ai) {}

    void CanSeeTarget();

private:
    // Between the player and his lean object, the one a hostile NPC aims at.
    void PickPlayerPart(engine::Vec3 eye, double now);
    // False when the NPC's entity detection no longer counts the player it is after.
    bool DetectorAllowsPlayer();
    // The sight ray to a target it has; sets targetVisible.
    void LookAt(engine::Object& target, engine::Vec3 eye, double now);

    AI& ai_;
};

}  // namespace castaway
