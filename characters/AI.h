#pragma once

#include <string_view>
#include <vector>

#include "characters/AIKitAdapter.h"
#include "characters/FPSRigidBodyWalkerS.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/navigation/NavAgent.h"
#include "platform/npckit/CharacterAnimator.h"
#include "platform/npckit/CharacterDamage.h"
#include "platform/npckit/NPCAttack.h"
#include "platform/npckit/NPCSpawner.h"
#include "platform/npckit/SoundClip.h"
#include "platform/npckit/VoiceSource.h"
#include "platform/npckit/WaypointGroup.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCollider.h"

namespace castaway {

// The behaviour of a walking NPC: one mode routine at a time (StandWatch or Patrol, each
// awaiting LookAndFight, which hands over to AttackTarget while there is something to fight),
// with PlayFootSteps and UpdateModelYaw beside it. Perception is CanSeeTarget (AIPerception),
// called about every 0.3 s; the fight is AIAttack's. It drives the navigation agent, the
// animator ("AnimState", "Attack") and two voice sources, and adds the game's rules to the
// kit's damage and weapon components through the adapter it holds (AIKitAdapter).
class AI : public engine::Component {
public:
    static constexpr std::string_view TypeName = "AI";
    static void Reflect(engine::TypeBuilder<AI>& t);

    // The NPC sight mask: layers 0, 10, 11, 13 and 20.
    static constexpr int kSearchMask = (1 << 0) | (1 << 10) | (1 << 11) | (1 << 13) | (1 << 20);

    AI() = default;
    AI(const AI& other) = default;

    // --- fields (scene data unless marked) ---
    bool spawned = false;
    engine::Ref<engine::Object> playerObj;  // the object tagged "Player" when unset
    // Player() returns this reference and not playerObj, so setting playerObj alone does not
    // change which object the rest of the class sees as the player.
    engine::Ref<engine::Object> playerTransform;
    engine::Ref<FPSRigidBodyWalkerS> FPSWalker;
    engine::Ref<npckit::NPCAttack> NPCAttackComponent;
    engine::Ref<npckit::CharacterDamage> CharacterDamageComponent;
    engine::Ref<npckit::NPCSpawner> NPCSpawnerComponent;
    engine::Ref<AI> TargetAIComponent;
    engine::Ref<navigation::NavAgent> agent;
    std::vector<engine::Ref<physics::PhysicsCollider>> colliders;
    engine::Ref<npckit::CharacterAnimator> AnimatorComponent;
    engine::Ref<engine::Object> objectWithAnims;
    float runSpeed = 6;
    float walkSpeed = 1;
    float idleYaw = 0;
    float movingYaw = 0;
    int factionNum = 1;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    // Starts in the past so that a "how long ago" test reads as expired from the outset: at clock
    // time 0 the elapsed time is 0 - (-16) = 16 s. A start of 0 would look like a hit at that very
    // moment.
    float attackedTime = -16;
    engine::Ref<engine::Object> myTransform;
    // UnHide() clears this without looking at who set it or when, so a value set in the scene also
    // lasts only until such a call.
    bool hideFromPlayer = false;
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    engine::Ref<npckit::WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    bool standWatch = false;
    bool followPlayer = false;
    bool followOnUse = false;
    bool orderedMove = false;
    float pickNextDestDist = 2.5f;
    float vocalVol = 0.7f;
    npckit::SoundClip stayFx1, stayFx2, followFx1, followFx2, jokeFx, jokeFx2;
    int jokeActivate = 33;
    std::vector<npckit::SoundClip> tauntSnds;
    bool cancelAttackTaunt = false;
    float tauntDelay = 2;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<npckit::SoundClip> alertSnds;
    float alertVol = 0.7f;
    engine::Ref<npckit::VoiceSource> vocalFx;
    std::vector<npckit::SoundClip> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1;
    float runStepTime = 1;
    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
    float shotDuration = 0;
    // Held apart from attackRange, though both start at 30: a scene that sets attackRange to 50
    // leaves this at 30 until code assigns it.
    float attackRangeAmt = 30;
    float delayShootTime = 0.35f;
    float eyeHeight = 0.4f;
    bool drawDebugGizmos = false;
    engine::Ref<engine::Object> target;
    bool targetVisible = false;
    // Begins at -16 for the same reason as attackedTime: no attack should seem recent at clock
    // time 0.
    float attackTime = -16;
    bool attackFinished = true;
    bool cancelRotate = false;
    bool playerIsBehind = false;
    float targetEyeHeight = 0;
    // AimPoint() returns this as it stands, without consulting target, so every write here also
    // moves the weapon's aim.
    engine::Vec3 lastVisibleTargetPosition;
    float timeout = 0;
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damaged = false;
    // A per-instance copy that starts as 1 + 1024 + 2048 + 8192 + 1048576 = 1059841. ShotMask()
    // returns it too, so adding or removing a layer changes what shots can hit. Layer 12, for
    // example, is out: 1 << 12 shares no bit with it.
    int searchMask = kSearchMask;
    physics::RaycastHit attackHit;

    // --- lifecycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- operations ---
    void Activate();
    void SpawnNPC();
    // Takes no argument and returns nothing, so its finding has to be read from members
    // afterwards.
    void CanSeeTarget();
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Object* PickNextWaypoint(engine::Object* currentWaypoint, int curWaypointNumber);
    void InitializeAnim();
    void CommandNPC();
    void GoToPosition(engine::Vec3 position, bool runToPos);
    // Packs the numbers in x, y, z order and forwards them, so any change to how a move order
    // works belongs in GoToPosition().
    void GoToPoint(float x, float y, float z, bool runToPos) { GoToPosition({x, y, z}, runToPos); }
    void ChangeFaction(int factionChange);
    engine::Routine AttackTarget();
    engine::Routine Shoot();
    // The position is passed by value, so a turn under way has its own copy and does not follow
    // later changes to the caller's vector.
    engine::Routine RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer,
                                  bool attacking);
    void SearchTarget(engine::Vec3 position);
    void TravelToPoint(engine::Vec3 position);
    void SetSpeed(float speed);
    engine::Routine PlayFootSteps();
    engine::Routine UpdateModelYaw();
    // The end of a 5-second hiding (a delayed call where the scene has no wave controller).
    void UnHide() { hideFromPlayer = false; }

    // --- what the console and tests read ---
    // "Inert", "Watching", "Patrolling", "Attacking", "Hunting" or "Dead".
    std::string Mode() const;
    float HitPoints() const;
    bool SeesPlayer() const;
    bool IsPlayerTarget() const;
    engine::Vec3 EyePoint() const;
    float speedAmount() const { return speedAmt; }
    float currentStepInterval() const { return stepInterval; }
    int jokeCounter() const { return jokeCount; }
    bool isTurning() const { return turning; }
    engine::Vec3 postPosition() const { return startPosition; }
    engine::Object* currentWaypoint() const { return curWayPoint.get(); }

private:
    friend class AIAttack;
    friend class AIKitAdapter;
    friend class AIPerception;

    // A fight LookAndFight started, or none. Awaiting it resumes the mode routine just as
    // waiting on AttackTarget's own handle does (a routine in between would cost a frame at
    // the end of every fight), and yields whether there was a fight.
    struct Engagement {
        AI* ai;
        engine::RoutineHandle fight;
        bool await_ready() const noexcept { return !fight; }
        bool await_suspend(engine::Routine::Handle h) const {
            return engine::WaitForRoutine{fight}.await_suspend(h);
        }
        bool await_resume() const noexcept;
    };
    // What StandWatch and Patrol begin each pass with: the sight range refresh, the player
    // collision and CanSeeTarget, then, with something seen or heard, AttackTarget to its end.
    Engagement LookAndFight();

    double Now() const;
    engine::Object* Player() const { return playerTransform.get(); }
    engine::Object* Lean() const;
    float LeanAmount() const;
    // The player's body collider: the walker's capsule, else the player's character controller.
    physics::PhysicsCollider* PlayerCapsule() const;
    float CapsuleHeight() const;
    engine::Vec3 BodyPoint() const;
    engine::Vec3 AimPointOf(const engine::Object& t) const;
    void SetAnimState(int state);
    void StopAgent();
    // Speed 0 and the agent stopped: Halt as a shot or the attack does, StandStill as a mode
    // routine does where it stays, with `state` the "AnimState" once no shot is under way.
    void Halt();
    void StandStill(int state);
    void ResolvePlayer();
    double PassWait();
    void RefreshRangeAndCollisions();
    void PlayLine(const npckit::SoundClip& clip, float volume);
    void PlayRandom(const std::vector<npckit::SoundClip>& clips, float volume);
    void FollowStep();

    float speedAmt = 1;
    float lastRunTime = 0;
    float yawAmt = 0;
    engine::Vec3 upVec{0, 1, 0};
    bool collisionState = false;
    engine::Ref<engine::Object> curWayPoint;
    bool animInit = false;
    bool animInitialized = false;
    float commandedTime = 0;
    float talkedTime = 0;
    bool countBackwards = false;
    engine::Vec3 startPosition;
    float spawnTime = 0;
    float jokePlaying = 0;
    int jokeCount = 0;
    float lastTauntTime = 0;
    bool alertTaunt = false;
    engine::Ref<npckit::VoiceSource> footstepsFx;
    float stepInterval = -1;
    float shootAngle = 10;
    bool turning = false;
    engine::Vec3 targetPos;
    float targetDistance = 0;
    engine::Vec3 targetDirection;
    std::vector<physics::RaycastHit> hits;
    bool sightBlocked = false;
    bool pursueTarget = false;
    bool inert_ = true;
    bool attacking_ = false;
    bool dead_ = false;
    std::string mode_ = "Inert";
    double passPhase_ = 0;
    AIKitAdapter kit_;  // last: it unhooks from the kit before the rest goes
};

}  // namespace castaway
