#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace castaway {

class AI;

// How an NPC fights: the passes of AttackTarget, one shot, and the turn towards its target.
// The routines belong to the AI that starts them (through its operations of the same names)
// and keep their state in its fields, so a restart or a death ends them with everything else.
class AIAttack {
public:
    static engine::Routine AttackTarget(AI& ai);
    static engine::Routine Shoot(AI& ai);
    static engine::Routine RotateTowards(AI& ai, engine::Vec3 position, float rotationSpeed, float turnTimer,
                                         bool attacking);
    // Runs to the target it has, or gives up the search when the target is none it fights.
    static void SearchTarget(AI& ai);

private:
    // The taunt and the alert line of one pass.
    static void Taunt(AI& ai, double now);
};

}  // namespace castaway
