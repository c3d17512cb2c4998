/*
 * Runs an NPC's fight as a loop of passes that ends when the NPC hides, or its target is gone, out
 * of range or unseen for too long. Each pass may speak, moves towards the target, checks sight,
 * then turns or fires. Shooting and turning are routines started on the AI under their own names,
 * so a turn can be stopped while the loop goes on. They share the AI's fields: attackFinished
 * holds back SearchTarget and further shots during a shot, and turning keeps a second turn from
 * starting.
 */
#include "characters/AIAttack.h"

#include <algorithm>
#include <cmath>

#include "characters/AI.h"
#include "platform/engine/Engine.h"
#include "platform/npckit/KitRandom.h"

namespace castaway {

using engine::NextFrame;
using engine::Vec3;
using engine::Wait;

namespace {

constexpr float kDegrees = 57.29577951308232f;

// Heading of a horizontal direction in degrees: 0 along +z, 90 along +x, so (1, 0, 0) gives
// atan2(1, 0) = 90.
float Yaw(Vec3 forward) { return std::atan2(forward.x, forward.z) * kDegrees; }

// Degrees between two horizontal directions; 0 when either is degenerate.
float FlatAngle(Vec3 a, Vec3 b) {
    a.y = 0;
    b.y = 0;
    const float la = Vec3::Dot(a, a), lb = Vec3::Dot(b, b);
    if (la * lb < 1e-15f) return 0;
    // Rounding can carry the cosine just past 1, where acos would return NaN.
    const float c = std::clamp(Vec3::Dot(a, b) / std::sqrt(la * lb), -1.0f, 1.0f);
    return std::acos(c) * kDegrees;
}

}  // namespace

void AIAttack::Taunt(AI& ai, double now) {
    auto& random = npckit::KitRandom::Of(ai.engine());
    // With alert clips present, a taunt waits until the alert line has been spoken, so the two
    // never play in the same pass.
    if (now - ai.lastTauntTime > ai.tauntDelay && random.Value() < ai.tauntChance &&
        (ai.alertTaunt || ai.alertSnds.empty()) && !ai.tauntSnds.empty()) {
        ai.PlayRandom(ai.tauntSnds, ai.tauntVol);
        ai.lastTauntTime = static_cast<float>(now);
    }
    if (!ai.alertTaunt && !ai.alertSnds.empty()) {
        ai.PlayRandom(ai.alertSnds, ai.alertVol);
        // Counts as a taunt too, so the first real taunt comes more than tauntDelay seconds after
        // the alert.
        ai.lastTauntTime = static_cast<float>(now);
        ai.alertTaunt = true;
    }
}

engine::Routine AIAttack::AttackTarget(AI& ai) {
    engine::Object& self = ai.object();
    for (;;) {
        if (ai.engine().time.timeSinceLevelLoad < 1) co_await Wait{1};
        if (ai.hideFromPlayer) {
            ai.target = nullptr;
            ai.speedAmt = ai.walkSpeed;
            co_return;
        }
        // A target AI that has been disabled ends the fight, and what was heard is forgotten.
        // While hunting, only a missing target ends it here.
        if (!ai.target || (ai.TargetAIComponent && !ai.TargetAIComponent->enabled() && !ai.huntPlayer)) {
            ai.TargetAIComponent = nullptr;
            ai.timeout = 0;
            ai.heardPlayer = ai.heardTarget = ai.damaged = false;
            co_return;
        }
        Taunt(ai, ai.Now());
        const float d = Vec3::Distance(self.Position(), ai.target->Position());
        if (ai.huntPlayer && ai.Player()) {
            ai.InitializeAnim();
            ai.target = ai.Player();
            ai.speedAmt = ai.runSpeed;
            ai.TravelToPoint(ai.Player()->Position());
        } else {
            if (ai.heardPlayer && ai.IsPlayerTarget()) {
                ai.InitializeAnim();
                ai.speedAmt = ai.runSpeed;
                SearchTarget(ai);
            }
            if (ai.heardTarget) {
                ai.InitializeAnim();
                ai.speedAmt = ai.runSpeed;
                SearchTarget(ai);
            }
            if (d > ai.attackRangeAmt) {
                ai.target = nullptr;
                ai.speedAmt = ai.walkSpeed;
                co_return;
            }
        }
        if (!ai.target) co_return;
        ai.lastVisibleTargetPosition =
            ai.pursueTarget && ai.Lean() ? ai.Lean()->Position() : ai.AimPointOf(*ai.target);
        ai.CanSeeTarget();
        if (!ai.target) co_return;
        bool fired = false;
        if (ai.targetVisible) {
            // Each sighting extends the search by 6 seconds: a target last seen at 40 s is
            // searched for until 46 s, when the timeout check below gives up.
            ai.timeout = static_cast<float>(ai.Now()) + 6;
            if (d > ai.shootRange) {
                if (!ai.huntPlayer) SearchTarget(ai);
            } else {
                if (!ai.turning) {
                    ai.StopRoutine("RotateTowards");
                    ai.StartRoutine(RotateTowards(ai, ai.lastVisibleTargetPosition, 20, 2, true),
                                    "RotateTowards");
                }
                ai.speedAmt = 0;
                ai.SetSpeed(0);
                if (ai.agent) ai.agent->speed = 0;
            }
            ai.InitializeAnim();
            ai.speedAmt = ai.runSpeed;
            const float a = FlatAngle(self.Forward(), ai.lastVisibleTargetPosition - ai.EyePoint());
            if (d < ai.shootRange) {
                if (a < ai.shootAngle) {
                    if (ai.attackFinished) {
                        // Waits for the whole shot, during which the target may change or vanish,
                        // so fired skips the search below.
                        co_await ai.StartRoutine(Shoot(ai), "Shoot");
                        fired = true;
                    } else {
                        ai.Halt();
                    }
                } else {
                    // Too far off aim to shoot, so the body snaps round to the target. The stopped
                    // routine does not reach its own reset of turning, so it is cleared here.
                    ai.StopRoutine("RotateTowards");
                    ai.turning = false;
                    Vec3 to = ai.target->Position() - self.Position();
                    if (to.x != 0 || to.z != 0) self.SetRotation(engine::Quat::Euler(0, Yaw(to), 0));
                }
            }
        }
        // After a shot the pass goes straight to its wait.
        if (!fired && !ai.targetVisible && !ai.huntPlayer && ai.attackFinished) {
            if (ai.timeout <= ai.Now()) {
                // Resetting alertTaunt lets the next fight open with an alert line again.
                ai.heardPlayer = ai.heardTarget = ai.alertTaunt = false;
                ai.Halt();
                ai.target = nullptr;
                co_return;
            }
            ai.InitializeAnim();
            ai.speedAmt = ai.runSpeed;
            ai.SetSpeed(ai.runSpeed);
            SearchTarget(ai);
        }
        if (ai.animInit)
            co_await NextFrame{};
        else
            co_await Wait{0.3};
    }
}

// With the default delayShootTime of 0.35 and shotDuration of 0, Fire comes about 0.35 s after the
// trigger and the shot ends between 0.7 and 1.45 s.
engine::Routine AIAttack::Shoot(AI& ai) {
    ai.attackFinished = false;
    ai.Halt();
    ai.SetAnimState(3);
    if (ai.AnimatorComponent) ai.AnimatorComponent->SetTrigger("Attack");
    co_await Wait{ai.delayShootTime};
    if (ai.NPCAttackComponent) ai.NPCAttackComponent->Fire();
    if (ai.cancelAttackTaunt && ai.vocalFx) ai.vocalFx->Stop();
    ai.attackTime = static_cast<float>(ai.Now()) + 2;
    auto& random = npckit::KitRandom::Of(ai.engine());
    co_await Wait{ai.delayShootTime + random.Range(ai.shotDuration, ai.shotDuration + 0.75f)};
    ai.attackFinished = true;
    ai.SetAnimState(1);
}

engine::Routine AIAttack::RotateTowards(AI& ai, Vec3 position, float rotationSpeed, float turnTimer,
                                        bool attacking) {
    engine::Object& self = ai.object();
    const double start = ai.Now();
    ai.SetSpeed(0);
    ai.StopAgent();
    while (ai.Now() - start < turnTimer && !ai.cancelRotate) {
        ai.turning = true;
        if (ai.pursueTarget && ai.Lean()) {
            position = ai.Lean()->Position();
        } else if (attacking && ai.target &&
                   (ai.target.get() == ai.Player() ||
                    (ai.TargetAIComponent && ai.TargetAIComponent->enabled()))) {
            ai.lastVisibleTargetPosition = ai.AimPointOf(*ai.target);
        } else {
            ai.lastVisibleTargetPosition = position;
        }
        const Vec3 here = self.Position();
        const float dx = ai.lastVisibleTargetPosition.x - here.x,
                    dz = ai.lastVisibleTargetPosition.z - here.z;
        if (dx == 0 || dz == 0) break;
        const float current = Yaw(self.Forward());
        const float goal = std::atan2(dx, dz) * kDegrees;
        // Share of the remaining angle to turn this frame: speed 20 at a 0.02 s frame gives 0.4.
        // The clamp stops a long frame from overshooting.
        const float f = std::clamp(rotationSpeed * ai.engine().time.deltaTime, 0.0f, 1.0f);
        // The remainder picks the shorter way round: from 170 to -170 the raw difference is -340,
        // which becomes 20, so a share of 0.4 turns 8 degrees.
        self.SetRotation(engine::Quat::Euler(0, current + std::remainder(goal - current, 360.0f) * f, 0));
        co_await NextFrame{};
    }
    ai.turning = false;
    ai.cancelRotate = false;
}

// Does nothing during a shot. A target that is neither the player nor an enabled AI zeroes
// timeout, which ends the fight on the next pass that has no sight of it.
void AIAttack::SearchTarget(AI& ai) {
    if (!ai.attackFinished) return;
    if (ai.IsPlayerTarget() || (ai.TargetAIComponent && ai.TargetAIComponent->enabled())) {
        if (!ai.huntPlayer && ai.target) {
            ai.speedAmt = ai.runSpeed;
            ai.TravelToPoint(ai.target->Position());
        }
    } else {
        ai.timeout = 0;
        ai.damaged = false;
    }
}

}  // namespace castaway
