/*
 * Decides whether an NPC's target is in sight, and may switch or drop that target on the way.
 * CanSeeTarget first handles a hidden player, a fresh spawn and a lost target, then considers the
 * player, and ends with a sight ray in LookAt. The early exits differ in which flags they clear,
 * so a caller may still read values from an earlier pass. LookAt needs a target that exists, which
 * CanSeeTarget settles before calling it.
 */
#include "characters/AIPerception.h"

#include <cmath>

#include "characters/AI.h"
#include "characters/Player.h"
#include "platform/survival/EntityDetection.h"

namespace castaway {

using engine::Object;
using engine::Vec3;

namespace {

Vec3 Direction(Vec3 from, Vec3 to) {
    // Points closer than 0.00001 give a zero vector instead of a division by almost nothing.
    Vec3 d = to - from;
    const float l = d.Length();
    return l > 1e-5f ? d / l : Vec3{};
}

bool BelongsTo(const Object* o, const Object* root) { return o && root && (o == root || o->IsChildOf(root)); }

}  // namespace

void AIPerception::CanSeeTarget() {
    AI& ai = ai_;
    Player* marker = ai.Player() ? ai.Player()->Get<Player>() : nullptr;
    // Tested before the target is known, so this clears sight of an NPC target too; the target
    // itself is kept.
    if ((marker && marker->invisible) || ai.hideFromPlayer) {
        ai.targetVisible = ai.heardPlayer = ai.heardTarget = false;
        return;
    }
    const double now = ai.Now();
    // In the first second after spawning, target and flags stay as they are.
    if (now - ai.spawnTime < 1) return;
    if ((ai.TargetAIComponent && !ai.TargetAIComponent->enabled()) ||
        (ai.target && !ai.target->isOnInTree())) {
        ai.target = nullptr;
        ai.TargetAIComponent = nullptr;
        ai.targetVisible = ai.heardTarget = false;
        return;
    }
    const Vec3 eye = ai.EyePoint();
    // Faction 1 considers the player here only after playerAttacked is set; LookAt applies the
    // same rule to his colliders.
    if ((ai.factionNum != 1 || ai.playerAttacked) && ai.PlayerCapsule()) {
        if (!DetectorAllowsPlayer()) {
            ai.target = nullptr;
            ai.targetVisible = false;
            return;
        }
        PickPlayerPart(eye, now);
    }
    if (ai.IsPlayerTarget() || (ai.TargetAIComponent && ai.TargetAIComponent->enabled() && ai.target)) {
        LookAt(*ai.target, eye, now);
        return;
    }
    ai.targetVisible = false;
}

void AIPerception::PickPlayerPart(Vec3 eye, double now) {
    AI& ai = ai_;
    // Hunting resets the target to the player on every call, so the lean test below starts over
    // from him.
    if (ai.huntPlayer) {
        ai.target = ai.Player();
        ai.targetEyeHeight = ai.CapsuleHeight() * 0.25f;
    }
    const float d = Vec3::Distance(eye, ai.BodyPoint());
    if (d < ai.attackRangeAmt) {
        const float lean = std::abs(ai.LeanAmount());
        // At distance 5 with a lean of -0.3, an NPC hit 4 seconds ago aims at the lean object,
        // with no eye height added. At distance 1.5, or with a lean under 0.1, the second test
        // returns it to the player.
        if (d > 2 && lean > 0.1f && ai.target.get() == ai.Player() && ai.Lean() &&
            (now - ai.attackedTime < 6 || ai.heardPlayer)) {
            ai.targetEyeHeight = 0;
            ai.target = ai.Lean();
        }
        if ((d < 2 || lean < 0.1f) && ai.Lean() && ai.target.get() == ai.Lean()) {
            ai.targetEyeHeight = ai.CapsuleHeight() * 0.25f;
            ai.target = ai.Player();
        }
    }
}

bool AIPerception::DetectorAllowsPlayer() {
    AI& ai = ai_;
    // An NPC that carries the framework's entity detection (the master's camp) goes for the
    // player its detection counts, and leaves one it no longer counts: its human detector lets
    // a player in the whole leather set pass as one of its own. A player who hurt it is fought
    // whatever he wears.
    survival::EntityDetection* eyes = ai.object().Get<survival::EntityDetection>();
    if (!eyes || !eyes->isOnAndEnabled() || ai.playerAttacked || ai.huntPlayer || !ai.Player()) return true;
    // A player who is not counted stops the check only if he is the current target; an NPC target
    // is still looked at.
    if (!eyes->Counts(*ai.Player())) return !ai.IsPlayerTarget();
    if (!ai.IsPlayerTarget()) {
        ai.target = ai.Player();
        ai.targetEyeHeight = ai.CapsuleHeight() * 0.25f;
        ai.TargetAIComponent = nullptr;
    }
    return true;
}

void AIPerception::LookAt(Object& t, Vec3 eye, double now) {
    AI& ai = ai_;
    ai.targetPos = ai.AimPointOf(t);
    ai.targetDistance = Vec3::Distance(eye, ai.targetPos);
    ai.targetDirection = Direction(eye, ai.targetPos);
    // Out of range counts as blocked, and no ray is cast.
    if (ai.targetDistance > ai.attackRangeAmt) {
        ai.sightBlocked = true;
        ai.targetVisible = false;
        return;
    }
    // Triggers (other NPCs' sensing spheres, zones) never block a line of sight.
    ai.hits = physics::RaycastAll(eye, ai.targetDirection, ai.targetDistance, ai.searchMask,
                                  physics::TriggerQuery::Ignore);
    ai.sightBlocked = false;
    // A player behind goes unnoticed unless the NPC hunts, heard him, was hit within 6 seconds or
    // has a running timeout. The dot product is 0 at the side and -1 straight behind; -0.45 lies
    // about 117 degrees off forward.
    if (!ai.huntPlayer && ai.timeout < now && now - ai.attackedTime >= 6 && ai.target.get() == ai.Player() &&
        !ai.heardPlayer) {
        if (Vec3::Dot(Direction(eye, ai.targetPos), ai.object().Forward()) < -0.45f) {
            ai.sightBlocked = ai.playerIsBehind = true;
            ai.targetVisible = false;
            return;
        }
    }
    ai.playerIsBehind = false;
    bool blocked = false;
    const physics::PhysicsCollider* capsule = ai.PlayerCapsule();
    const physics::PhysicsCollider* leanCol = ai.FPSWalker ? ai.FPSWalker->leanCol.get() : nullptr;
    // The NPC's own colliders are passed over, a foreign object blocks, and a part of the target
    // ends the search. No hits at all means a clear view, since the ray stops at the aim point.
    for (const physics::RaycastHit& h : ai.hits) {
        Object* o = h.object.get();
        if (!BelongsTo(o, &t) && !BelongsTo(o, &ai.object())) {
            blocked = true;
            break;
        }
        const engine::Collider* c = h.collider.get();
        // For an unprovoked faction 1 NPC the player's own colliders count as an obstacle, so
        // hitting them never makes him visible.
        if (!ai.playerAttacked && ai.factionNum == 1 && c && (c == capsule || (leanCol && c == leanCol))) {
            blocked = true;
            break;
        }
        if (BelongsTo(o, &t)) {
            ai.attackHit = h;
            break;
        }
    }
    if (!blocked) {
        ai.pursueTarget = ai.Lean() && ai.target.get() == ai.Lean();
        ai.targetVisible = true;
        return;
    }
    ai.sightBlocked = true;
    // A target out of sight can still be heard if its attackTime lies ahead of now and it is
    // within listenRange. At time 100 the timeout becomes 106, which also holds off the behind
    // test above until then.
    if (ai.TargetAIComponent && !ai.huntPlayer && ai.TargetAIComponent->attackTime > now &&
        Vec3::Distance(ai.object().Position(), ai.TargetAIComponent->object().Position()) < ai.listenRange) {
        ai.timeout = static_cast<float>(now) + 6;
        ai.heardTarget = true;
    }
    ai.targetVisible = false;
}

}  // namespace castaway
