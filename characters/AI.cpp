/*
 * Drives a character through one mode routine at a time: watching a post, walking a waypoint route
 * or hunting the player. Activate gathers the components and SpawnNPC picks the mode; the two idle
 * loops then work in passes about 0.3 s apart, looking and fighting through LookAndFight before
 * they choose a speed and a destination for TravelToPoint. Sight, attack and turning are handed to
 * AIPerception and AIAttack, which are given this object to work on. Commands mostly change
 * startPosition, orderedMove and followPlayer, and the next pass acts on them.
 */
#include "characters/AI.h"

#include <algorithm>
#include <cmath>

#include "characters/AIAttack.h"
#include "characters/AIPerception.h"
#include "platform/engine/Engine.h"
#include "platform/npckit/KitRandom.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"

namespace castaway {

using engine::NextFrame;
using engine::Object;
using engine::Vec3;
using engine::Wait;

namespace {

// NPCs started in the same frame would all look in the same frames; each new start shifts
// its passes by one more frame of the 0.3 s between them.
struct PassPhase {
    int next = 0;
};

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

double AI::Now() const { return engine().time.time; }

void AI::Awake() { kit_.HookSpawner(*this); }

void AI::OnEnable() { Activate(); }

void AI::OnDisable() { kit_.Unhook(); }

// ------------------------------------------------------------------ set-up

void AI::Activate() {
    // Runs again on every enable, so what follows has to be repeatable: timers are reset, lists
    // rebuilt and existing voices reused.
    Object& self = object();
    myTransform = &self;
    upVec = {0, 1, 0};
    startPosition = self.Position();
    timeout = 0;
    // Far enough back that a game clock at 0 is already outside the 6 s window in
    // RefreshRangeAndCollisions; a start value of 0 would give every new NPC the widened range.
    attackedTime = -16;
    // Makes the joke count as finished from the start: with a 3 s clip the value is -6, and -6 + 3
    // lies before time 0, so CommandNPC may speak at once.
    if (jokeFx) jokePlaying = -2 * jokeFx.length;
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
    kit_.Hook(*this);

    if (agent) {
        agent->speed = runSpeed;
        agent->acceleration = 60;
    }
    // Emptied first, or a second Activate would list each collider twice.
    colliders.clear();
    std::vector<physics::PhysicsCollider*> found;
    self.GetAllBelow<physics::PhysicsCollider>(found, true);
    for (auto* c : found) colliders.emplace_back(c);
    attackRangeAmt = attackRange;
    SetAnimState(0);
    // A spawned NPC is only set up here; its mode routines begin when SpawnNPC is called
    // separately.
    if (!spawned) SpawnNPC();
}

void AI::SpawnNPC() {
    // Ends the old mode loop, so two never steer the agent together. The loops that call this
    // return straight afterwards for the same reason.
    StopAllRoutines();
    // A fight cut off by the line above never reaches await_resume, which would otherwise clear
    // this.
    attacking_ = false;
    if (!agent || !agent->isOnNavMesh()) {
        engine().log.Info(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
            "closer to navmesh.");
        // No routine is running from here on, and Mode reports Inert until a later SpawnNPC finds
        // the agent on the mesh.
        inert_ = true;
        return;
    }
    inert_ = false;
    // Spreads the NPCs over 18 slots of 1/60 s, from 0 to 17/60 (about 0.28 s), which stays inside
    // one 0.3 s pass. The third start gets 2/60, the nineteenth 0 again.
    passPhase_ = (engine().Statics<PassPhase>().next++ % 18) / 60.0;
    spawnTime = static_cast<float>(Now());
    StartRoutine(PlayFootSteps(), "PlayFootSteps");
    // Only for a separate model object: UpdateModelYaw overwrites the local rotation each frame,
    // which on the body itself would undo its turning.
    if (objectWithAnims.get() != &object()) StartRoutine(UpdateModelYaw(), "UpdateModelYaw");

    if (huntPlayer && Player()) {
        factionNum = 2;
        target = Player();
        // Has to be set before AimPointOf, which adds this height to the player's position.
        targetEyeHeight = CapsuleHeight() * 0.25f;
        attackRange = 2048;
        lastVisibleTargetPosition = AimPointOf(*Player());
        mode_ = "Hunting";
        StartRoutine(AttackTarget(), "AttackTarget");
        // TravelToPoint copies speedAmt to the agent, so the speed is chosen first; the same order
        // holds in the idle loops.
        speedAmt = runSpeed;
        TravelToPoint(Player()->Position());
        return;
    }
    firstWaypoint = 1;
    // firstWaypoint counts from 1 and the group from 0, hence the subtraction.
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

// The start offset is spent on the first call: an NPC in slot 2 waits 0.333 s once and 0.3 s from
// then on, which keeps it out of step with the others.
double AI::PassWait() {
    const double wait = 0.3 + passPhase_;
    passPhase_ = 0;
    return wait;
}

// animInit is true just between the first call and the second. The first sets both flags, the
// second clears animInit, and later ones leave it false because animInitialized stays set.
// StandWatch uses it to run its next pass after one frame.
void AI::InitializeAnim() {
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

// Null when there is neither a walker with a capsule nor a character controller on the player;
// CapsuleHeight then gives 0.
physics::PhysicsCollider* AI::PlayerCapsule() const {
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

// Needs a player, as it does not check for one. The point lies a quarter of the capsule's height
// up: 0.45 for a height of 1.8.
Vec3 AI::BodyPoint() const { return Player()->Position() + upVec * (CapsuleHeight() * 0.25f); }

// Goes along the target's own up axis, so the point tilts with a leaning or fallen target, unlike
// EyePoint with its fixed up vector.
Vec3 AI::AimPointOf(const Object& t) const { return t.Position() + t.Up() * targetEyeHeight; }

// The player's lean object counts as the player too, so a target set to it is still recognised.
bool AI::IsPlayerTarget() const {
    Object* t = target.get();
    return t && (t == Player() || (Lean() && t == Lean()));
}

// ------------------------------------------------------------------ perception

void AI::CanSeeTarget() { AIPerception(*this).CanSeeTarget(); }

bool AI::SeesPlayer() const { return targetVisible && IsPlayerTarget(); }

// ------------------------------------------------------------------ idle modes

void AI::ResolvePlayer() {
    if (!playerObj) playerObj = engine().FindTagged("Player");
    playerTransform = playerObj.get();
    FPSWalker = playerObj ? playerObj->Get<FPSRigidBodyWalkerS>() : nullptr;
}

void AI::RefreshRangeAndCollisions() {
    // A player switched on after this NPC (or made anew) is found on the next pass.
    if (!playerTransform) ResolvePlayer();
    // For 6 s after attackedTime the range is six times as wide: with a range of 20 and a hit at
    // 100 s it is 120 until 106 s, then 20 again.
    attackRangeAmt = Now() - attackedTime < 6 ? attackRange * 6 : attackRange;
    physics::PhysicsCollider* capsule = PlayerCapsule();
    if (Player() && Player()->isOnInTree() && !collisionState && capsule) {
        // Only solid ones: a zone the NPC carries (the mechanic's talk) must still feel the player.
        for (auto& c : colliders)
            if (c && !c->isTrigger) physics::IgnoreCollision(*c, *capsule);
        // Done once per Activate, and only after the player is on and has a capsule; until then
        // each pass tries again.
        collisionState = true;
    }
}

void AI::StopAgent() {
    if (agent) agent->Stop();
}

void AI::Halt() {
    speedAmt = 0;
    // Runs before the agent is stopped, so while a path still exists SetSpeed takes its moving
    // branch; StandStill stops the agent first.
    SetSpeed(0);
    StopAgent();
}

void AI::StandStill(int state) {
    speedAmt = 0;
    StopAgent();
    SetSpeed(0);
    // Comes last so that the caller's state replaces the one SetSpeed picked, but not while an
    // attack or a recent shot still owns the animation.
    if (attackFinished && attackTime < Now()) SetAnimState(state);
}

// One look, and a fight if it finds something. A target must be set and visible, while a heard
// player or target is enough by itself. The caller awaits the result: an empty one means nothing
// was found, otherwise the caller is held until AttackTarget ends.
AI::Engagement AI::LookAndFight() {
    RefreshRangeAndCollisions();
    CanSeeTarget();
    if (!((target && targetVisible) || heardPlayer || heardTarget)) return {this, {}};
    attacking_ = true;
    return {this, StartRoutine(AttackTarget(), "AttackTarget")};
}

// Returns true when a fight took place, so Patrol can end its pass there, and clears the flag that
// made Mode say Attacking.
bool AI::Engagement::await_resume() const noexcept {
    if (fight) ai->attacking_ = false;
    return static_cast<bool>(fight);
}

// Keeps the pace from flickering at the limit. With pickNextDestDist at 2 he runs beyond 4 and
// drops to a walk only when more than 2 s have passed since he was last that far off. The caller
// must make sure there is a player.
void AI::FollowStep() {
    const float d = Vec3::Distance(object().Position(), Player()->Position());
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
            SpawnNPC();
            co_return;
        }
        co_await LookAndFight();
        // While attackTime still lies ahead nothing is moved or stopped, so a recent shot can play
        // out.
        if (attackTime < Now()) {
            bool stop = false;
            // An ordered move outranks following: the NPC goes to startPosition first, running,
            // whereas an ordinary return to the post is walked.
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
            if (stop) StandStill(0);
        }
        if (animInit)
            co_await NextFrame{};
        else
            co_await Wait{PassWait()};
    }
}

// Steers towards curWayPoint and moves on to the next one when within pickNextDestDist. Each way
// out of the loop that ends the route hands over to StandWatch, so the NPC is not left without a
// mode.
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
        if (patrolOnce && i == last) {
            if (d < pickNextDestDist) {
                speedAmt = 0;
                // StandWatch returns to startPosition, so without this the NPC would leave the
                // last waypoint and go back to where the route began.
                startPosition = p;
                StartRoutine(StandWatch(), "StandWatch");
                co_return;
            }
        } else if (d < pickNextDestDist) {
            // A route of one point has nowhere to go next, so it turns into a watch at that point.
            if (waypointGroup->Count() == 1) {
                speedAmt = 0;
                startPosition = p;
                StartRoutine(StandWatch(), "StandWatch");
                co_return;
            }
            curWayPoint = PickNextWaypoint(curWayPoint.get(), i);
            // A spawned NPC thus runs to its first waypoint and walks the route from there.
            if (spawned) walkOnPatrol = true;
        }
        // After a fight, and while a shot is still recent, the pass ends here.
        if (co_await LookAndFight() || attackTime >= Now()) {
            co_await Wait{PassWait()};
            continue;
        }
        if (!orderedMove && followPlayer && Player()) {
            if (Vec3::Distance(object().Position(), Player()->Position()) > pickNextDestDist) {
                FollowStep();
                TravelToPoint(Player()->Position());
            } else {
                StandStill(0);
            }
        } else if (orderedMove == followPlayer) {
            // The case of following with a player is already handled, so equal flags mean the
            // route: either no order and no following, or both set. What is left for the branch
            // below is an order without following, or following with no player found, and both
            // head for startPosition.
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            if (curWayPoint) TravelToPoint(curWayPoint->Position());
        } else {
            if (Vec3::Distance(object().Position(), startPosition) > pickNextDestDist) {
                speedAmt = runSpeed;
                TravelToPoint(startPosition);
            } else {
                StandStill(1);
                // The ordered place has been reached; StandWatch keeps the NPC there, as
                // startPosition still holds it.
                StartRoutine(StandWatch(), "StandWatch");
                co_return;
            }
        }
        co_await Wait{PassWait()};
    }
}

// Walks the route to and fro without repeating an end point: three waypoints give 0, 1, 2, 1, 0,
// 1. At either end the direction flips and the neighbour is returned, with min and max keeping the
// index valid for a single waypoint.
Object* AI::PickNextWaypoint(Object* currentWaypoint, int n) {
    const int count = waypointGroup ? waypointGroup->Count() : 0;
    if (count == 0) return currentWaypoint;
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
    // The volume is passed relative to the voice's own: 0.25 on a voice set to 0.5 goes in as 0.5.
    // The floor avoids dividing by zero when the voice is muted.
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
    // Calls within half a second of the last accepted one do not toggle following again, though
    // they still count towards the joke below.
    if (factionNum == 1 && followOnUse && now - commandedTime > 0.5f) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && Player()) {
            StopRoutine("RotateTowards");
            StartRoutine(RotateTowards(Player()->Position(), 10, 2, false), "RotateTowards");
        }
        // The stay and follow lines are held back while the joke is playing, but the order itself
        // still takes effect.
        const bool quiet = !jokeFx || jokePlaying + jokeFx.length < now;
        if (followPlayer) {
            if (quiet) PlayLine(random.Value() > 0.5f ? stayFx1 : stayFx2, vocalVol);
            // The place where he is told to stay becomes the post that StandWatch returns to.
            startPosition = object().Position();
            followPlayer = false;
        } else {
            if (quiet) PlayLine(random.Value() > 0.5f ? followFx1 : followFx2, vocalVol);
            followPlayer = true;
        }
    }
    if (jokeFx && factionNum == 1 && followOnUse) {
        // The first call of a series sets its own time and so passes the test below. With
        // jokeActivate at 3 the fourth call, each less than 0.5 s after the one before, plays the
        // joke; a slower call sets the count back to 0 and is not counted itself.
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

// Moves nothing by itself, since the running loop reads these fields on its next pass. With
// runToPos false a watching NPC walks there unless he is following, while a patrolling one stays
// on his route.
void AI::GoToPosition(Vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
    // The old target was chosen under the old faction, so it is dropped and has to be found anew.
    target = nullptr;
    factionNum = factionChange;
}

// ------------------------------------------------------------------ fighting

engine::Routine AI::AttackTarget() { return AIAttack::AttackTarget(*this); }

engine::Routine AI::Shoot() { return AIAttack::Shoot(*this); }

engine::Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    return AIAttack::RotateTowards(*this, position, rotationSpeed, turnTimer, attacking);
}

void AI::SearchTarget(Vec3) { AIAttack::SearchTarget(*this); }

void AI::TravelToPoint(Vec3 position) {
    // Ignored while an attack is unfinished, so an attacking NPC is not sent off; the loops ask
    // again on a later pass.
    if (!attackFinished || !agent) return;
    agent->SetDestination(position);
    agent->Resume();
    agent->speed = speedAmt;
    SetSpeed(speedAmt);
}

// Picks the animation and the step rhythm together. A speed of 0 with a path still present takes
// the first branch, as 0 is below walkSpeed; the standing branch needs the path gone or a speed
// that fails both tests.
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
        // A value that is not positive means standing, both for PlayFootSteps, which falls silent,
        // and for UpdateModelYaw, which turns to idleYaw.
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
        // While standing it checks each frame, so the first step sounds as soon as movement begins
        // and not after a leftover interval.
        if (stepInterval > 0)
            co_await Wait{stepInterval};
        else
            co_await NextFrame{};
    }
}

engine::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float goal = stepInterval > 0 ? movingYaw : idleYaw;
        // Turns at 180 degrees a second: 3 degrees a frame at 60 frames a second, half a second
        // for a quarter turn. When less than a step is left the yaw lands on the goal, which stops
        // it swinging back and forth around it.
        const float step = 180.0f * engine().time.deltaTime;
        if (std::abs(goal - yawAmt) <= step)
            yawAmt = goal;
        else
            yawAmt += goal > yawAmt ? step : -step;
        if (objectWithAnims) objectWithAnims->localRotation = engine::Quat::AngleAxis(yawAmt, {0, 1, 0});
        co_await NextFrame{};
    }
}

// ------------------------------------------------------------------ reading

float AI::HitPoints() const { return CharacterDamageComponent ? CharacterDamageComponent->hitPoints : 0; }

// The order is the priority: death hides everything else, then a failed start. Hunting is reported
// as it is, because that mode starts AttackTarget directly and attacking_ is raised only through
// LookAndFight.
std::string AI::Mode() const {
    if (dead_ || (CharacterDamageComponent && CharacterDamageComponent->dead())) return "Dead";
    if (inert_) return "Inert";
    if (mode_ == "Hunting") return mode_;
    return attacking_ ? "Attacking" : mode_;
}

}  // namespace castaway
