/*
 * Drives one NPC from start to death. Activate wires up its components and SpawnNPC starts one
 * main loop: AttackTarget for a hunter, otherwise Patrol or StandWatch. The two idle loops look
 * for a target through CanSeeTarget and, when one is seen or heard, wait on AttackTarget until it
 * gives up. Movement goes through TravelToPoint and SetSpeed, which take `speedAmt` and also
 * choose the animation and footstep rate. Damage callbacks write the target and the time of the
 * hit, and the loops act on them at their next pass.
 */
#include "characters/AI.h"

#include <algorithm>
#include <cmath>

#include "characters/LocationDamage.h"
#include "characters/Player.h"
#include "characters/WaveController.h"
#include "platform/engine/Engine.h"
#include "platform/npckit/KitRandom.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/survival/EntityDetection.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/FrameworkHooks.h"

namespace castaway {

using engine::NextFrame;
using engine::Object;
using engine::Vec3;
using engine::Wait;

namespace {

constexpr float kDegrees = 57.29577951308232f;

// Degrees about the vertical axis, measured from +z towards +x: (0,0,1) gives 0 and (1,0,0) gives
// 90. The x, z argument order is what makes +z the zero.
float Yaw(Vec3 forward) { return std::atan2(forward.x, forward.z) * kDegrees; }

// Degrees between two horizontal directions; 0 when either is degenerate.
float FlatAngle(Vec3 a, Vec3 b) {
    a.y = 0;
    b.y = 0;
    const float la = Vec3::Dot(a, a), lb = Vec3::Dot(b, b);
    if (la * lb < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos has no result, hence the clamp. For
    // (1,0,0) and (1,0,1) it is 1 / sqrt(2), which gives 45 degrees.
    const float c = std::clamp(Vec3::Dot(a, b) / std::sqrt(la * lb), -1.0f, 1.0f);
    return std::acos(c) * kDegrees;
}

// NPCs started in the same frame would all look in the same frames; each new start shifts
// its passes by one more frame of the 0.3 s between them.
struct PassPhase {
    int next = 0;
};

Vec3 Direction(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    const float l = d.Length();
    // Points closer than 1e-5 give a zero vector, which avoids a division by zero.
    return l > 1e-5f ? d / l : Vec3{};
}

}  // namespace

void AI::Reflect(engine::TypeBuilder<AI>& t) {
    t.Field("spawned", &AI::spawned)
        .Field("playerObj", &AI::playerObj)
        .Field("objectWithAnims", &AI::objectWithAnims)
        .Field("runSpeed", &AI::runSpeed)
        .Field("walkSpeed", &AI::walkSpeed)
        .Field("idleYaw", &AI::idleYaw)
        .Field("movingYaw", &AI::movingYaw)
        .Field("factionNum", &AI::factionNum)
        .Field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .Field("playerAttacked", &AI::playerAttacked)
        .Field("attackedTime", &AI::attackedTime)
        .Field("hideFromPlayer", &AI::hideFromPlayer)
        .Field("huntPlayer", &AI::huntPlayer)
        .Field("patrolOnce", &AI::patrolOnce)
        .Field("walkOnPatrol", &AI::walkOnPatrol)
        .Field("waypointGroup", &AI::waypointGroup)
        .Field("firstWaypoint", &AI::firstWaypoint)
        .Field("standWatch", &AI::standWatch)
        .Field("followPlayer", &AI::followPlayer)
        .Field("followOnUse", &AI::followOnUse)
        .Field("orderedMove", &AI::orderedMove)
        .Field("pickNextDestDist", &AI::pickNextDestDist)
        .Field("vocalVol", &AI::vocalVol)
        .Field("stayFx1", &AI::stayFx1)
        .Field("stayFx2", &AI::stayFx2)
        .Field("followFx1", &AI::followFx1)
        .Field("followFx2", &AI::followFx2)
        .Field("jokeFx", &AI::jokeFx)
        .Field("jokeFx2", &AI::jokeFx2)
        .Field("jokeActivate", &AI::jokeActivate)
        .Field("tauntSnds", &AI::tauntSnds)
        .Field("cancelAttackTaunt", &AI::cancelAttackTaunt)
        .Field("tauntDelay", &AI::tauntDelay)
        .Field("tauntChance", &AI::tauntChance)
        .Field("tauntVol", &AI::tauntVol)
        .Field("alertSnds", &AI::alertSnds)
        .Field("alertVol", &AI::alertVol)
        .Field("footSteps", &AI::footSteps)
        .Field("footStepVol", &AI::footStepVol)
        .Field("walkStepTime", &AI::walkStepTime)
        .Field("runStepTime", &AI::runStepTime)
        .Field("shootRange", &AI::shootRange)
        .Field("attackRange", &AI::attackRange)
        .Field("listenRange", &AI::listenRange)
        .Field("shotDuration", &AI::shotDuration)
        .Field("attackRangeAmt", &AI::attackRangeAmt)
        .Field("delayShootTime", &AI::delayShootTime)
        .Field("eyeHeight", &AI::eyeHeight)
        .Field("drawDebugGizmos", &AI::drawDebugGizmos)
        .Field("target", &AI::target)
        .Field("targetVisible", &AI::targetVisible)
        .Field("attackTime", &AI::attackTime)
        .Field("attackFinished", &AI::attackFinished)
        .Field("playerIsBehind", &AI::playerIsBehind)
        .Field("targetEyeHeight", &AI::targetEyeHeight)
        .Field("timeout", &AI::timeout)
        .Field("heardPlayer", &AI::heardPlayer)
        .Field("heardTarget", &AI::heardTarget)
        .Field("damaged", &AI::damaged)
        .Op("Activate", &AI::Activate)
        .Op("SpawnNPC", &AI::SpawnNPC)
        .Op("CanSeeTarget", &AI::CanSeeTarget)
        .Op("CommandNPC", &AI::CommandNPC)
        .Op("GoToPosition", &AI::GoToPoint)
        .Op("ChangeFaction", &AI::ChangeFaction)
        .Op("UnHide", &AI::UnHide)
        .Op("Mode", &AI::Mode)
        .Op("HitPoints", &AI::HitPoints)
        .Op("SeesPlayer", &AI::SeesPlayer);
}

AI::~AI() {
    // The decider holds a raw `this`, so it must go before the NPC does. The listener and aim
    // pointers are cleared only while they still point here, so another object that has taken them
    // over keeps them.
    if (auto* hub = hub_.get()) hub->ChangeHealth.ClearDecider();
    if (auto* d = CharacterDamageComponent.get(); d && d->listener == this) d->listener = nullptr;
    if (auto* a = NPCAttackComponent.get(); a && a->aim == this) a->aim = nullptr;
}

double AI::Now() const { return engine().time.time; }

void AI::OnEnable() { Activate(); }

void AI::OnDisable() {
    // Activate sets both pointers again on the next enable. The hub's decider stays in place
    // meanwhile; only the destructor clears it.
    if (auto* d = CharacterDamageComponent.get(); d && d->listener == this) d->listener = nullptr;
    if (auto* a = NPCAttackComponent.get(); a && a->aim == this) a->aim = nullptr;
}

// ------------------------------------------------------------------ set-up

void AI::Activate() {
    // Runs on each enable and also on direct calls, so it has to stand repetition: timers are
    // reset, components are looked up again, and what must exist only once is checked before it is
    // made.
    Object& self = object();
    myTransform = &self;
    upVec = {0, 1, 0};
    startPosition = self.Position();
    timeout = 0;
    // Puts the last hit well over 6 s in the past even at time 0, so a fresh NPC doesn't start
    // with the wider range and rear awareness that a hit brings.
    attackedTime = -16;
    // Makes the joke count as finished from the start: with a 3 s clip this is -6, and -6 + 3 is
    // below any time from 0 on.
    if (jokeFx) jokePlaying = -2 * jokeFx.length;
    // Makes RefreshRangeAndCollisions set up the ignored pairs again, since the collider list is
    // rebuilt below.
    collisionState = false;

    // The two voices are made once; a restart keeps them rather than piling up more.
    if (!footstepsFx || footstepsFx->owner() != &self) footstepsFx = self.Add<npckit::VoiceSource>();
    if (!vocalFx || vocalFx->owner() != &self) vocalFx = self.Add<npckit::VoiceSource>();
    for (npckit::VoiceSource* v : {footstepsFx.get(), vocalFx.get()}) {
        v->spatialBlend = 1;
        v->pitch = 1;
        v->dopplerLevel = 0;
        v->bypassEffects = v->bypassListenerEffects = v->bypassReverbZones = true;
        v->maxDistance = 10;
        v->linearRolloff = true;
        v->playOnAwake = false;
    }
    footstepsFx->volume = footStepVol;
    vocalFx->volume = vocalVol;

    searchMask = kSearchMask;
    if (!objectWithAnims) objectWithAnims = &self;
    AnimatorComponent = objectWithAnims->Get<npckit::CharacterAnimator>();

    ResolvePlayer();
    NPCAttackComponent = self.Get<npckit::NPCAttack>();
    CharacterDamageComponent = self.Get<npckit::CharacterDamage>();
    agent = self.Get<navigation::NavAgent>();
    if (NPCAttackComponent) NPCAttackComponent->aim = this;
    if (CharacterDamageComponent) CharacterDamageComponent->listener = this;
    // The decider is set only when the hub is new to this NPC, so a restart does not register it
    // again.
    if (!hub_ || hub_->owner() != &self) {
        hub_ = self.Get<survival::EntityEventHandler>();
        if (hub_)
            hub_->ChangeHealth.SetDecider(
                [this](const survival::HealthEventData& d) { return HubDecides(d); });
    }
    // The damage component holds the real hit points; the hub's Health is a copy, set here and
    // after each change.
    if (hub_ && CharacterDamageComponent) hub_->Health.Set(CharacterDamageComponent->hitPoints);

    if (agent) {
        agent->speed = runSpeed;
        agent->acceleration = 60;
    }
    colliders.clear();
    std::vector<physics::PhysicsCollider*> found;
    self.GetAllBelow<physics::PhysicsCollider>(found, true);
    for (auto* c : found) colliders.emplace_back(c);
    attackRangeAmt = attackRange;
    SetAnimState(0);
    // With `spawned` set, Activate only prepares the NPC, and OnSpawned or a direct SpawnNPC call
    // starts it.
    if (!spawned) SpawnNPC();
}

void AI::OnSpawned(npckit::NPCSpawner& spawner) {
    spawned = true;
    NPCSpawnerComponent = &spawner;
    waypointGroup = spawner.waypointGroup.get();
    huntPlayer = spawner.huntPlayer;
    // A spawned NPC runs to its first waypoint; Patrol turns walking on once a waypoint has been
    // reached. `standWatch` is cleared so that the spawner's waypoints are used when it has some.
    walkOnPatrol = false;
    standWatch = false;
    SpawnNPC();
}

void AI::SpawnNPC() {
    // Stopping everything first keeps two main loops from running at once. A stopped loop can't
    // clear `attacking_` itself, so that is done here.
    StopAllRoutines();
    attacking_ = false;
    if (!agent || !agent->isOnNavMesh()) {
        engine().log.Info(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
            "closer to navmesh.");
        // With no navmesh under it the NPC starts no routines, and Mode reports "Inert" until a
        // later SpawnNPC succeeds.
        inert_ = true;
        return;
    }
    inert_ = false;
    // Gives a shift of 0 to 17 frames at 60 per second: the fourth start takes 3 / 60 = 0.05 s,
    // and the nineteenth is back at 0.
    passPhase_ = (engine().Statics<PassPhase>().next++ % 18) / 60.0;
    spawnTime = static_cast<float>(Now());
    StartRoutine(PlayFootSteps(), "PlayFootSteps");
    // Only a separate model gets the yaw routine; on the NPC's own object it would fight with the
    // turns towards waypoints and targets.
    if (objectWithAnims.get() != &object()) StartRoutine(UpdateModelYaw(), "UpdateModelYaw");

    // A hunter skips both idle loops: it has its target from the start, and AttackTarget keeps
    // leading it to the player. `speedAmt` must be set before TravelToPoint, which hands it to the
    // agent.
    if (huntPlayer && Player()) {
        factionNum = 2;
        target = Player();
        targetEyeHeight = CapsuleHeight() * 0.25f;
        attackRange = 2048;
        lastVisibleTargetPosition = AimPointOf(*Player());
        mode_ = "Hunting";
        StartRoutine(AttackTarget(), "AttackTarget");
        speedAmt = runSpeed;
        TravelToPoint(Player()->Position());
        return;
    }
    firstWaypoint = 1;
    // `firstWaypoint` counts from 1 and the group from 0, so 1 means the first point. With no
    // group or no such point, the NPC stands watch where it is.
    Object* first = waypointGroup ? waypointGroup->At(firstWaypoint - 1) : nullptr;
    if (!standWatch && first) {
        curWayPoint = first;
        speedAmt = runSpeed;
        startPosition = first->Position();
        TravelToPoint(first->Position());
        StartRoutine(Patrol(), "Patrol");
    } else {
        TravelToPoint(startPosition);
        StartRoutine(StandWatch(), "StandWatch");
    }
}

double AI::PassWait() {
    const double wait = 0.3 + passPhase_;
    // The shift is spent on the first wait only: with 0.05 the NPC waits 0.35 s once and 0.3 s
    // from then on. That single delay is enough to keep its passes apart from the others.
    passPhase_ = 0;
    return wait;
}

void AI::InitializeAnim() {
    // The first call raises `animInit` and the next one lowers it for good. While it is up the
    // loops wait one frame instead of 0.3 s, so the pass after the first move comes at once.
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

// ------------------------------------------------------------------ the player

Object* AI::Lean() const { return FPSWalker ? FPSWalker->leanObj.get() : nullptr; }
float AI::LeanAmount() const { return FPSWalker ? FPSWalker->leanAmt : 0; }

physics::PhysicsCollider* AI::PlayerCapsule() const {
    // The walker's capsule is preferred; the character controller serves a player without one.
    // Null means no player body was found, and CanSeeTarget then skips its player checks.
    if (FPSWalker && FPSWalker->capsule) return FPSWalker->capsule.get();
    return Player() ? Player()->Get<physics::CharacterController>() : nullptr;
}

float AI::CapsuleHeight() const {
    physics::PhysicsCollider* c = PlayerCapsule();
    if (auto* cap = dynamic_cast<physics::CapsuleCollider*>(c)) return cap->height;
    if (auto* cc = dynamic_cast<physics::CharacterController*>(c)) return cc->height;
    return 0;
}

Vec3 AI::EyePoint() const { return object().Position() + upVec * eyeHeight; }

// A quarter of the capsule height above the player's position: 0.5 for a height of 2. Player() is
// used unchecked, so call this only once a player is known.
Vec3 AI::BodyPoint() const { return Player()->Position() + upVec * (CapsuleHeight() * 0.25f); }

// `targetEyeHeight` belongs to the current target, so code that changes `target` must set it too,
// or the NPC aims at the height of the old one.
Vec3 AI::AimPointOf(const Object& t) const { return t.Position() + t.Up() * targetEyeHeight; }

bool AI::IsPlayerTarget() const {
    // The lean object counts as the player, because CanSeeTarget may swap one for the other while
    // he leans.
    Object* t = target.get();
    return t && (t == Player() || (Lean() && t == Lean()));
}

bool AI::BelongsTo(const Object* o, const Object* root) const {
    return o && root && (o == root || o->IsChildOf(root));
}

// ------------------------------------------------------------------ perception

void AI::CanSeeTarget() {
    // Gives its result through fields: `targetVisible` is the answer, and `target`, the heard
    // flags and `timeout` may change along the way. Callers must therefore test `target` again
    // afterwards. An invisible player or a hiding NPC loses sight and hearing here but keeps its
    // target.
    castaway::Player* marker = Player() ? Player()->Get<castaway::Player>() : nullptr;
    if ((marker && marker->invisible) || hideFromPlayer) {
        targetVisible = heardPlayer = heardTarget = false;
        return;
    }
    const double now = Now();
    // For the first second after a spawn nothing is looked at, and the fields keep the values they
    // had.
    if (now - spawnTime < 1) return;
    if ((TargetAIComponent && !TargetAIComponent->enabled()) || (target && !target->isOnInTree())) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = heardTarget = false;
        return;
    }
    const Vec3 eye = EyePoint();
    // Faction 1 leaves the player alone until he has hurt this NPC.
    if ((factionNum != 1 || playerAttacked) && PlayerCapsule()) {
        if (!DetectorAllowsPlayer()) {
            target = nullptr;
            targetVisible = false;
            return;
        }
        if (huntPlayer) {
            target = Player();
            targetEyeHeight = CapsuleHeight() * 0.25f;
        }
        const float d = Vec3::Distance(eye, BodyPoint());
        if (d < attackRangeAmt) {
            // A player leaning out more than 2 units away is aimed at through his lean object,
            // whose own position is the aim point, hence height 0. This needs a hit in the last 6
            // s or a heard player. Closer than 2, or with the lean under 0.1, the aim goes back to
            // his body; at exactly 2 or 0.1 nothing changes.
            const float lean = std::abs(LeanAmount());
            if (d > 2 && lean > 0.1f && target.get() == Player() && Lean() &&
                (now - attackedTime < 6 || heardPlayer)) {
                targetEyeHeight = 0;
                target = Lean();
            }
            if ((d < 2 || lean < 0.1f) && Lean() && target.get() == Lean()) {
                targetEyeHeight = CapsuleHeight() * 0.25f;
                target = Player();
            }
        }
    }
    if (IsPlayerTarget() || (TargetAIComponent && TargetAIComponent->enabled() && target)) {
        Object& t = *target;
        targetPos = AimPointOf(t);
        targetDistance = Vec3::Distance(eye, targetPos);
        targetDirection = Direction(eye, targetPos);
        if (targetDistance > attackRangeAmt) {
            sightBlocked = true;
            targetVisible = false;
            return;
        }
        // Triggers (other NPCs' sensing spheres, zones) never block a line of sight.
        hits = physics::RaycastAll(eye, targetDirection, targetDistance, searchMask,
                                   physics::TriggerQuery::Ignore);
        sightBlocked = false;
        if (!huntPlayer && timeout < now && now - attackedTime >= 6 && target.get() == Player() &&
            !heardPlayer) {
            // A dot product below -0.45 means more than about 117 degrees off the NPC's forward
            // direction. A player there goes unseen unless the NPC hunts, was hit in the last 6 s,
            // heard him, or still has time left in `timeout` from an earlier sighting.
            if (Vec3::Dot(Direction(eye, targetPos), object().Forward()) < -0.45f) {
                sightBlocked = playerIsBehind = true;
                targetVisible = false;
                return;
            }
        }
        playerIsBehind = false;
        bool blocked = false;
        const physics::PhysicsCollider* capsule = PlayerCapsule();
        const physics::PhysicsCollider* leanCol = FPSWalker ? FPSWalker->leanCol.get() : nullptr;
        for (const physics::RaycastHit& h : hits) {
            Object* o = h.object.get();
            // Hits on the NPC's own parts are passed over, and a hit on the target ends the search
            // and is kept in `attackHit`. Anything else in the list blocks the view. An empty list
            // counts as a clear line.
            if (!BelongsTo(o, &t) && !BelongsTo(o, &object())) {
                blocked = true;
                break;
            }
            const engine::Collider* c = h.collider.get();
            if (!playerAttacked && factionNum == 1 && c && (c == capsule || (leanCol && c == leanCol))) {
                blocked = true;
                break;
            }
            if (BelongsTo(o, &t)) {
                attackHit = h;
                break;
            }
        }
        if (!blocked) {
            pursueTarget = Lean() && target.get() == Lean();
            targetVisible = true;
            return;
        }
        sightBlocked = true;
        // Hearing stands in for sight when the other NPC has just fired: Shoot puts `attackTime` 2
        // s ahead, so for those 2 s a shooter within `listenRange` is noticed through cover and
        // pursued for up to 6 s.
        if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
            Vec3::Distance(object().Position(), TargetAIComponent->object().Position()) < listenRange) {
            timeout = static_cast<float>(now) + 6;
            heardTarget = true;
        }
        targetVisible = false;
        return;
    }
    targetVisible = false;
}

bool AI::SeesPlayer() const { return targetVisible && IsPlayerTarget(); }

bool AI::DetectorAllowsPlayer() {
    // An NPC that carries the framework's entity detection (the master's camp) goes for the
    // player its detection counts, and leaves one it no longer counts: its human detector lets
    // a player in the whole leather set pass as one of its own. A player who hurt it is fought
    // whatever he wears.
    survival::EntityDetection* eyes = object().Get<survival::EntityDetection>();
    // True means the rest of CanSeeTarget may go on; it does not promise that the player is the
    // target. NPCs without a working detection, hunters and those he has hurt skip the test.
    if (!eyes || !eyes->isOnAndEnabled() || playerAttacked || huntPlayer || !Player()) return true;
    // A player who isn't counted is dropped only if he is the target; a fight with another NPC
    // goes on.
    if (!eyes->Counts(*Player())) return !IsPlayerTarget();
    // A counted player replaces whatever target the NPC had, and the old target's AI is cleared
    // along with it.
    if (!IsPlayerTarget()) {
        target = Player();
        targetEyeHeight = CapsuleHeight() * 0.25f;
        TargetAIComponent = nullptr;
    }
    return true;
}

// ------------------------------------------------------------------ idle modes

void AI::ResolvePlayer() {
    if (!playerObj) playerObj = engine().FindTagged("Player");
    playerTransform = playerObj.get();
    FPSWalker = playerObj ? playerObj->Get<FPSRigidBodyWalkerS>() : nullptr;
}

void AI::RefreshRangeAndCollisions() {
    // A player switched on after this NPC (or made anew) is found on the next pass.
    if (!playerTransform) ResolvePlayer();
    // A hit widens the range six times for 6 s, so a shooter beyond the normal range can be found:
    // 20 becomes 120.
    attackRangeAmt = Now() - attackedTime < 6 ? attackRange * 6 : attackRange;
    physics::PhysicsCollider* capsule = PlayerCapsule();
    // Done once per Activate, and only when the player is on and has a body; until then each pass
    // tries again.
    if (Player() && Player()->isOnInTree() && !collisionState && capsule) {
        // Only solid ones: a zone the NPC carries (the mechanic's talk) must still feel the player.
        for (auto& c : colliders)
            if (c && !c->isTrigger) physics::IgnoreCollision(*c, *capsule);
        collisionState = true;
    }
}

void AI::StopAgent() {
    if (agent) agent->Stop();
}

void AI::FollowStep() {
    const float d = Vec3::Distance(object().Position(), Player()->Position());
    // Two limits keep the NPC from flickering between paces. It runs beyond twice
    // `pickNextDestDist` and walks only after 2 s without that; in between the pace stays as it
    // was. With 3, it runs from beyond 6.
    if (d > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = static_cast<float>(Now());
    } else if (Now() - lastRunTime > 2) {
        speedAmt = walkSpeed;
    }
}

engine::Routine AI::StandWatch() {
    mode_ = "Watching";
    for (;;) {
        if (huntPlayer) {
            // SpawnNPC stops this routine among the others and starts the hunt, so the loop must
            // end right here.
            SpawnNPC();
            co_return;
        }
        RefreshRangeAndCollisions();
        CanSeeTarget();
        if ((target && targetVisible) || heardPlayer || heardTarget) {
            attacking_ = true;
            engine::RoutineHandle h = StartRoutine(AttackTarget(), "AttackTarget");
            // Waiting on the fight keeps the idle moves below from pulling the agent away from it.
            // `attacking_` only feeds Mode.
            co_await h;
            attacking_ = false;
        }
        // `attackTime` lies 2 s after the last shot, so the NPC holds its place for that long
        // before it goes back to its post or its leader.
        if (attackTime < Now()) {
            bool stop = false;
            // An order beats following. `startPosition` is the post: the spawn point, the place of
            // a stay command, or the ordered point, which is reached at a run.
            if (!followPlayer || orderedMove) {
                if (Vec3::Distance(object().Position(), startPosition) > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    InitializeAnim();
                    TravelToPoint(startPosition);
                } else {
                    stop = true;
                }
            } else if (Player() &&
                       Vec3::Distance(object().Position(), Player()->Position()) > pickNextDestDist) {
                FollowStep();
                InitializeAnim();
                TravelToPoint(Player()->Position());
            } else {
                stop = true;
            }
            if (stop) {
                speedAmt = 0;
                StopAgent();
                SetSpeed(0);
                if (attackFinished && attackTime < Now()) SetAnimState(0);
            }
        }
        if (animInit)
            co_await NextFrame{};
        else
            co_await Wait{PassWait()};
    }
}

engine::Routine AI::Patrol() {
    mode_ = "Patrolling";
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        if (!curWayPoint || !waypointGroup) {
            StartRoutine(StandWatch(), "StandWatch");
            co_return;
        }
        const Vec3 p = curWayPoint->Position();
        const float d = Vec3::Distance(object().Position(), p);
        const int i = waypointGroup->IndexOf(curWayPoint.get());
        const int last = waypointGroup->Count() - 1;
        // A one-way patrol ends at the last point, which becomes the post for StandWatch; up to
        // then the NPC falls through and keeps walking.
        if (patrolOnce && i == last) {
            if (d < pickNextDestDist) {
                speedAmt = 0;
                startPosition = p;
                StartRoutine(StandWatch(), "StandWatch");
                co_return;
            }
        } else if (d < pickNextDestDist) {
            // A single waypoint has no next one, so the NPC stands watch there.
            if (waypointGroup->Count() == 1) {
                speedAmt = 0;
                startPosition = p;
                StartRoutine(StandWatch(), "StandWatch");
                co_return;
            }
            curWayPoint = PickNextWaypoint(curWayPoint.get(), i);
            if (spawned) walkOnPatrol = true;
        }
        RefreshRangeAndCollisions();
        CanSeeTarget();
        if ((target && targetVisible) || heardPlayer || heardTarget) {
            attacking_ = true;
            engine::RoutineHandle h = StartRoutine(AttackTarget(), "AttackTarget");
            co_await h;
            attacking_ = false;
            // After a fight the loop starts from the top, so that a hunt flag or a reached
            // waypoint is noticed before the NPC moves on.
            co_await Wait{PassWait()};
            continue;
        }
        if (attackTime >= Now()) {
            co_await Wait{PassWait()};
            continue;
        }
        if (!orderedMove && followPlayer && Player()) {
            if (Vec3::Distance(object().Position(), Player()->Position()) > pickNextDestDist) {
                FollowStep();
                TravelToPoint(Player()->Position());
            } else {
                speedAmt = 0;
                StopAgent();
                SetSpeed(0);
                if (attackFinished && attackTime < Now()) SetAnimState(0);
            }
        } else if (orderedMove == followPlayer) {
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            if (curWayPoint) TravelToPoint(curWayPoint->Position());
        } else {
            if (Vec3::Distance(object().Position(), startPosition) > pickNextDestDist) {
                speedAmt = runSpeed;
                TravelToPoint(startPosition);
            } else {
                speedAmt = 0;
                StopAgent();
                SetSpeed(0);
                if (attackFinished && attackTime < Now()) SetAnimState(1);
                StartRoutine(StandWatch(), "StandWatch");
                co_return;
            }
        }
        co_await Wait{PassWait()};
    }
}

Object* AI::PickNextWaypoint(Object* currentWaypoint, int n) {
    const int count = waypointGroup ? waypointGroup->Count() : 0;
    if (count == 0) return currentWaypoint;
    // Goes back and forth along the route and turns at the ends without repeating them: three
    // points give 0, 1, 2, 1, 0, 1. The min and max keep the index valid for a group of one.
    if (countBackwards) {
        if (n > 0) return waypointGroup->At(n - 1);
        countBackwards = false;
        return waypointGroup->At(std::min(1, count - 1));
    }
    if (n < count - 1) return waypointGroup->At(n + 1);
    countBackwards = true;
    return waypointGroup->At(std::max(n - 1, 0));
}

// ------------------------------------------------------------------ commands

void AI::PlayLine(const npckit::SoundClip& clip, float volume) {
    if (!clip || !vocalFx) return;
    vocalFx->pitch = npckit::KitRandom::Of(engine()).Range(0.94f, 1);
    vocalFx->spatialBlend = 1;
    // The scale is the wanted volume over the source's own: 0.3 on a source at 0.6 passes 0.5. The
    // small floor prevents a division by zero on a muted source.
    vocalFx->PlayOneShot(clip, volume / std::max(vocalFx->volume, 1e-6f));
}

void AI::PlayRandom(const std::vector<npckit::SoundClip>& clips, float volume) {
    if (clips.empty()) return;
    PlayLine(clips[static_cast<std::size_t>(
                 npckit::KitRandom::Of(engine()).Index(static_cast<int>(clips.size())))],
             volume);
}

void AI::CommandNPC() {
    const float now = static_cast<float>(Now());
    auto& random = npckit::KitRandom::Of(engine());
    // The half second keeps one press from toggling twice. Only a friend that allows `followOnUse`
    // listens.
    if (factionNum == 1 && followOnUse && now - commandedTime > 0.5f) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && Player()) {
            StopRoutine("RotateTowards");
            StartRoutine(RotateTowards(Player()->Position(), 10, 2, false), "RotateTowards");
        }
        // No reply is spoken over a joke that is still playing, but the order itself is carried
        // out.
        const bool quiet = !jokeFx || jokePlaying + jokeFx.length < now;
        if (followPlayer) {
            if (quiet) PlayLine(random.Value() > 0.5f ? stayFx1 : stayFx2, vocalVol);
            // The present place becomes the post, so "stay" holds the NPC here and not where it
            // first stood.
            startPosition = object().Position();
            followPlayer = false;
        } else {
            if (quiet) PlayLine(random.Value() > 0.5f ? followFx1 : followFx2, vocalVol);
            followPlayer = true;
        }
    }
    if (jokeFx && factionNum == 1 && followOnUse) {
        // Counts quick uses, each less than 0.5 s after the one before. The joke needs more than
        // `jokeActivate` of them: with 3, the fourth plays it. A slow use sets the count back to
        // 0.
        if (jokeCount == 0) talkedTime = now;
        if (now < talkedTime + 0.5f) {
            talkedTime = now;
            ++jokeCount;
            if (jokeCount > jokeActivate) {
                PlayLine(jokeFx2 && random.Value() <= 0.5f ? jokeFx2 : jokeFx, vocalVol);
                jokePlaying = now;
                jokeCount = 0;
            }
        } else {
            jokeCount = 0;
        }
    }
}

void AI::GoToPosition(Vec3 position, bool runToPos) {
    // Only stores the order; the idle loop moves the NPC on its next pass. `cancelRotate` ends a
    // running turn so that it doesn't hold the agent back.
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
    target = nullptr;
    factionNum = factionChange;
}

// ------------------------------------------------------------------ fighting

engine::Routine AI::AttackTarget() {
    // Each return hands control back to the idle loop waiting on this routine. For a hunter it is
    // the main loop itself, with nobody waiting.
    for (;;) {
        if (engine().time.timeSinceLevelLoad < 1) co_await Wait{1};
        if (hideFromPlayer) {
            target = nullptr;
            speedAmt = walkSpeed;
            co_return;
        }
        if (!target || (TargetAIComponent && !TargetAIComponent->enabled() && !huntPlayer)) {
            TargetAIComponent = nullptr;
            timeout = 0;
            heardPlayer = heardTarget = damaged = false;
            co_return;
        }
        auto& random = npckit::KitRandom::Of(engine());
        const double now = Now();
        // The alert sound comes first, once per fight, and taunts follow it by chance. An NPC with
        // no alert sounds may taunt at once. Losing the target for good clears `alertTaunt`, so
        // the next fight opens with an alert again.
        if (now - lastTauntTime > tauntDelay && random.Value() < tauntChance &&
            (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
            PlayRandom(tauntSnds, tauntVol);
            lastTauntTime = static_cast<float>(now);
        }
        if (!alertTaunt && !alertSnds.empty()) {
            PlayRandom(alertSnds, alertVol);
            lastTauntTime = static_cast<float>(now);
            alertTaunt = true;
        }
        const float d = Vec3::Distance(object().Position(), target->Position());
        if (huntPlayer && Player()) {
            InitializeAnim();
            target = Player();
            speedAmt = runSpeed;
            TravelToPoint(Player()->Position());
        } else {
            if (heardPlayer && IsPlayerTarget()) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget(lastVisibleTargetPosition);
            }
            if (heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget(lastVisibleTargetPosition);
            }
            if (d > attackRangeAmt) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_return;
            }
        }
        if (!target) co_return;
        lastVisibleTargetPosition = pursueTarget && Lean() ? Lean()->Position() : AimPointOf(*target);
        CanSeeTarget();
        // CanSeeTarget may have dropped the target, which is used directly further down.
        if (!target) co_return;
        if (targetVisible) {
            // Each sighting buys 6 s of pursuit after the target goes out of view.
            timeout = static_cast<float>(Now()) + 6;
            if (d > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                if (!turning) {
                    // The turn runs beside this loop and is not waited on, so the NPC can fire as
                    // soon as its angle is small enough.
                    StopRoutine("RotateTowards");
                    StartRoutine(RotateTowards(lastVisibleTargetPosition, 20, 2, true), "RotateTowards");
                }
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->speed = 0;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            const float a = FlatAngle(object().Forward(), lastVisibleTargetPosition - EyePoint());
            if (d < shootRange) {
                if (a < shootAngle) {
                    if (attackFinished) {
                        engine::RoutineHandle h = StartRoutine(Shoot(), "Shoot");
                        // Waiting for the whole shot means the loop can't begin a second one
                        // before `attackFinished` is true again.
                        co_await h;
                        if (animInit)
                            co_await NextFrame{};
                        else
                            co_await Wait{0.3};
                        continue;
                    }
                    speedAmt = 0;
                    SetSpeed(0);
                    StopAgent();
                } else {
                    // Outside the firing angle the smooth turn is dropped and the NPC faces the
                    // target at once. The stopped routine can't clear `turning` itself, and left
                    // on it would block later turns.
                    StopRoutine("RotateTowards");
                    turning = false;
                    Vec3 to = target->Position() - object().Position();
                    if (to.x != 0 || to.z != 0) object().SetRotation(engine::Quat::Euler(0, Yaw(to), 0));
                }
            }
        }
        if (!targetVisible && !huntPlayer && attackFinished) {
            // Out of sight, the NPC keeps running towards the target until `timeout` passes, then
            // forgets it and returns to its idle loop.
            if (timeout <= Now()) {
                heardPlayer = heardTarget = alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                StopAgent();
                target = nullptr;
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget(lastVisibleTargetPosition);
        }
        if (animInit)
            co_await NextFrame{};
        else
            co_await Wait{0.3};
    }
}

engine::Routine AI::Shoot() {
    // While this is false, TravelToPoint and SearchTarget do nothing, so no other code can move
    // the NPC during the shot.
    attackFinished = false;
    speedAmt = 0;
    SetSpeed(0);
    StopAgent();
    SetAnimState(3);
    if (AnimatorComponent) AnimatorComponent->SetTrigger("Attack");
    co_await Wait{delayShootTime};
    if (NPCAttackComponent) NPCAttackComponent->Fire();
    if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
    // Read in two places: the idle loops stay put until it passes, and other NPCs fighting this
    // one treat it as audible until then.
    attackTime = static_cast<float>(Now()) + 2;
    // The random part keeps a group from firing in step. With a delay of 0.3 and a duration of 1,
    // a shot takes 0.3 s before firing and 1.3 to 2.05 s after it.
    co_await Wait{delayShootTime + npckit::KitRandom::Of(engine()).Range(shotDuration, shotDuration + 0.75f)};
    attackFinished = true;
    SetAnimState(1);
}

engine::Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    const double start = Now();
    SetSpeed(0);
    StopAgent();
    while (Now() - start < turnTimer && !cancelRotate) {
        turning = true;
        if (pursueTarget && Lean()) {
            position = Lean()->Position();
        } else if (attacking && target &&
                   (target.get() == Player() || (TargetAIComponent && TargetAIComponent->enabled()))) {
            lastVisibleTargetPosition = AimPointOf(*target);
        } else {
            lastVisibleTargetPosition = position;
        }
        const Vec3 here = object().Position();
        const float dx = lastVisibleTargetPosition.x - here.x, dz = lastVisibleTargetPosition.z - here.z;
        if (dx == 0 || dz == 0) break;
        const float current = Yaw(object().Forward());
        const float goal = std::atan2(dx, dz) * kDegrees;
        const float f = std::clamp(rotationSpeed * engine().time.deltaTime, 0.0f, 1.0f);
        // The remainder picks the short way round: from 170 to -170 the difference of -340 becomes
        // +20. Each frame covers a share of what is left, so speed 10 at 0.02 s turns by 4 of
        // those 20 degrees. The clamp on the share stops a long frame from overshooting.
        object().SetRotation(engine::Quat::Euler(0, current + std::remainder(goal - current, 360.0f) * f, 0));
        co_await NextFrame{};
    }
    turning = false;
    // The cancel request is used up here, or it would end the next turn before it began.
    cancelRotate = false;
}

void AI::SearchTarget(Vec3) {
    // Runs to where the target stands now, though not in the middle of a shot. When the target is
    // neither the player nor a live NPC, `timeout` is zeroed so that AttackTarget gives up the
    // next time it finds nothing in view.
    if (!attackFinished) return;
    if (IsPlayerTarget() || (TargetAIComponent && TargetAIComponent->enabled())) {
        if (!huntPlayer && target) {
            speedAmt = runSpeed;
            TravelToPoint(target->Position());
        }
    } else {
        timeout = 0;
        damaged = false;
    }
}

void AI::TravelToPoint(Vec3 position) {
    // Set `speedAmt` before calling, as it becomes the agent's speed and picks the animation.
    // Calls during a shot are ignored, because resuming the agent would undo Shoot's stop.
    if (!attackFinished || !agent) return;
    agent->SetDestination(position);
    agent->Resume();
    agent->speed = speedAmt;
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    const bool path = agent && agent->hasPath();
    if (speed < walkSpeed && path) {
        // Below walking pace the models play state 2, as their animator controllers expect.
        SetAnimState(2);
        stepInterval = runStepTime;
    } else if (speed > 0 && path) {
        SetAnimState(1);
        stepInterval = walkStepTime;
    } else {
        // A negative interval silences the footsteps and also tells UpdateModelYaw to turn the
        // model to its idle angle.
        stepInterval = -1;
        if (attackFinished && attackTime < Now()) SetAnimState(1);
    }
}

void AI::SetAnimState(int state) {
    if (AnimatorComponent) AnimatorComponent->SetInteger("AnimState", state);
}

engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0 && footstepsFx) {
            footstepsFx->pitch = 1;
            footstepsFx->PlayOneShot(footSteps[static_cast<std::size_t>(npckit::KitRandom::Of(engine()).Index(
                                         static_cast<int>(footSteps.size())))],
                                     footStepVol / std::max(footstepsFx->volume, 1e-6f));
        }
        // Standing still, the loop checks every frame, so the first step sounds as soon as
        // movement starts instead of one interval later.
        if (stepInterval > 0)
            co_await Wait{stepInterval};
        else
            co_await NextFrame{};
    }
}

engine::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float goal = stepInterval > 0 ? movingYaw : idleYaw;
        const float step = 180.0f * engine().time.deltaTime;
        // Turns at 180 degrees per second, so 90 degrees take half a second. Snapping within the
        // last step keeps the model from swinging round its goal.
        if (std::abs(goal - yawAmt) <= step)
            yawAmt = goal;
        else
            yawAmt += goal > yawAmt ? step : -step;
        if (objectWithAnims) objectWithAnims->localRotation = engine::Quat::AngleAxis(yawAmt, {0, 1, 0});
        co_await NextFrame{};
    }
}

// ------------------------------------------------------------------ hits

bool AI::HubDecides(const survival::HealthEventData& data) {
    npckit::CharacterDamage* damage = CharacterDamageComponent.get();
    // Routes the hub's health changes into the damage component. A dead NPC refuses them, and a
    // gain or zero is accepted without touching the hit points here.
    if (!damage || damage->dead()) return false;
    if (data.Delta >= 0) return true;
    Object* attacker = data.Damager ? data.Damager->owner() : nullptr;
    const bool isPlayer = attacker && attacker->tag == "Player";
    // With no attacker, the hit is taken to come from one direction vector back from the hit
    // point.
    const Vec3 from = attacker ? attacker->Position() : data.HitPoint - data.HitDirection;
    engine::Object* part = data.HitCollider ? data.HitCollider->owner() : nullptr;
    LocationDamage* zone = part && part->IsChildOf(&object()) ? part->GetAbove<LocationDamage>() : nullptr;
    // A hit zone counts only if it belongs to this NPC; otherwise the body takes the plain damage.
    // The hub's loss is negative and damage is positive, so -25 goes in as 25.
    if (zone && zone->AIComponent.get() == this) {
        zone->ApplyDamage(-data.Delta, data.HitDirection, from, attacker, isPlayer, false);
    } else {
        physics::Rigidbody* body = part ? part->Get<physics::Rigidbody>() : nullptr;
        damage->ApplyDamage(-data.Delta, data.HitDirection, from, attacker, isPlayer, false, body,
                            data.HitImpulse);
    }
    if (hub_) hub_->Health.Set(damage->hitPoints);
    return true;
}

void AI::BeforeDamage(npckit::CharacterDamage& damage, const npckit::DamageHit& hit) {
    // Turns the NPC on its attacker, once until `damaged` is cleared. Explosions, hits with no
    // attacker and a Share of 0.65 or more leave the target alone, and a hunter keeps its prey.
    if (damaged || huntPlayer || damage.Share() >= 0.65f || !hit.attacker || hit.isExplosion) return;
    if (hit.isPlayer) {
        if (ignoreFriendlyFire) return;
        target = Player();
        targetEyeHeight = CapsuleHeight() * 0.25f;
        TargetAIComponent = nullptr;
        // Opens the player checks in CanSeeTarget for faction 1 and overrides the detection test.
        // It is not cleared again in this code.
        playerAttacked = true;
        damaged = true;
        return;
    }
    AI* other = hit.attacker->Get<AI>();
    if (other && other->factionNum != factionNum) {
        // Only an NPC of another faction becomes a target; its AI, eye height and object are set
        // together because the sight code reads all three.
        target = hit.attacker.get();
        TargetAIComponent = other;
        targetEyeHeight = other->eyeHeight;
        damaged = true;
    }
}

void AI::AfterDamage(npckit::CharacterDamage& damage, const npckit::DamageHit&) {
    // Starts the 6 s in which the range is six times wider and a player behind the NPC can be
    // seen.
    attackedTime = static_cast<float>(Now());
    if (hub_) hub_->Health.Set(damage.hitPoints);
    WaveController::HideFromPlayer(*this);
}

void AI::BeforeDeath(npckit::CharacterDamage&) {
    dead_ = true;
    // The wave on the parent object is preferred to the shared one, so an NPC leaves the wave it
    // stands under.
    Object* parent = object().parent();
    WaveController* wave = parent ? parent->Get<WaveController>() : nullptr;
    if (!wave) wave = WaveController::Shared(engine());
    if (wave) wave->Remove(*this);
    if (vocalFx) vocalFx->Stop();
    // Stops the loops before the body goes down, so that none of them moves or fires a dead NPC.
    StopAllRoutines();
}

void AI::AfterDeath(npckit::CharacterDamage&) {
    if (hub_) {
        // Health goes to 0 before Death is sent, so those who hear of the death already read 0.
        hub_->Health.Set(0);
        hub_->Death.Send();
    }
    survival::FrameworkHooks::Current().entityDied.Call(object());
}

bool AI::TargetValid() const {
    Object* t = target.get();
    if (!t) return false;
    if (IsPlayerTarget()) return true;
    // For an NPC target, its AI must be enabled and must sit on the very object in `target`, which
    // rules out a leftover AI from an earlier fight.
    return TargetAIComponent && TargetAIComponent->enabled() && t == &TargetAIComponent->object();
}

void AI::ShotLanded(int layer, Object&) {
    if (layer == 11 || layer == 0) WaveController::HideFromPlayer(*this);
}

// ------------------------------------------------------------------ reading

float AI::HitPoints() const { return CharacterDamageComponent ? CharacterDamageComponent->hitPoints : 0; }

std::string AI::Mode() const {
    // The tests run from strongest to weakest: death hides the other states, and a hunter reads
    // "Hunting" even while it fights.
    if (dead_ || (CharacterDamageComponent && CharacterDamageComponent->dead())) return "Dead";
    if (inert_) return "Inert";
    if (mode_ == "Hunting") return mode_;
    return attacking_ ? "Attacking" : mode_;
}

}  // namespace castaway
