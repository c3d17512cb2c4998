/*
 * Connects a behaviour to its counterpart in a Detour crowd, reached through the engine's
 * NavigationWorld. Enabling and disabling enter and withdraw the agent there, and destination,
 * warp and path orders first pass through Joined(), which enlists an active agent before the order
 * is tried. The getters look the crowd agent up afresh on each call and fall back to neutral
 * values or the object's own position when there is none. What the crowd agent does not supply,
 * such as the requested destination and path status, is read from rt_.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationWorld.h"

namespace navigation {

namespace {

// Detour keeps a vector as three consecutive floats, so f must point at three readable values.
engine::Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

std::string Text(engine::Vec3 v) {
    return "(" + engine::FormatNumber(v.x) + ", " + engine::FormatNumber(v.y) + ", " +
           engine::FormatNumber(v.z) + ")";
}

}  // namespace

void NavMeshAgent::Reflect(engine::TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
    // SetDestination and Warp are overloaded, so the casts pick the three-float versions; a bare
    // member pointer would be ambiguous.
    t.Op("SetDestination",
         static_cast<bool (NavMeshAgent::*)(float, float, float)>(&NavMeshAgent::SetDestination))
        .Op("Warp", static_cast<bool (NavMeshAgent::*)(float, float, float)>(&NavMeshAgent::Warp))
        .Op("Stop", &NavMeshAgent::Stop)
        .Op("Resume", &NavMeshAgent::Resume)
        .Op("ResetPath", &NavMeshAgent::ResetPath)
        .Op("isOnNavMesh", &NavMeshAgent::isOnNavMesh)
        .Op("hasPath", &NavMeshAgent::hasPath)
        .Op("pathPending", &NavMeshAgent::pathPending)
        .Op("remainingDistance", &NavMeshAgent::remainingDistance);
}

// ------------------------------------------------------------------ lifecycle

void NavMeshAgent::OnEnable() { NavigationWorld::Of(engine()).Enable(*this); }

void NavMeshAgent::OnDisable() { NavigationWorld::Of(engine()).Disable(*this); }

// Uses Find, whose result can be null, so destruction also works when the engine has no world.
void NavMeshAgent::OnDestroy() {
    if (NavigationWorld* world = NavigationWorld::Find(engine())) world->Disable(*this);
}

// Tick takes no agent and is called by every updating agent: three agents make three calls per
// round.
void NavMeshAgent::Update() { NavigationWorld::Of(engine()).Tick(); }

// Runs on every order, so Enable must accept an agent that is already enlisted. The const_cast
// lets const queries enlist too. An inactive agent still gets the world, but is not enlisted.
NavigationWorld& NavMeshAgent::Joined() const {
    NavigationWorld& world = NavigationWorld::Of(engine());
    if (isActiveAndEnabled()) world.Enable(const_cast<NavMeshAgent&>(*this));
    return world;
}

// ------------------------------------------------------------------ orders

bool NavMeshAgent::SetDestination(engine::Vec3 target) {
    // One line per run of failures: behaviours re-send their goal several times a second.
    if (!isActiveAndEnabled()) {
        if (!rt_.destinationFailed)
            engine().log.Warning("NavMeshAgent on '" + object().Path() +
                                 "' cannot take a destination while switched off");
        // All three failures share this flag and only success clears it. Off, then off the mesh,
        // then success, then off again logs the first and last failures only.
        rt_.destinationFailed = true;
        return false;
    }
    NavigationWorld& world = Joined();
    if (!world.CrowdAgent(*this)) {
        if (!rt_.destinationFailed)
            engine().log.Warning("NavMeshAgent on '" + object().Path() +
                                 "' cannot take a destination: it is not on the navigation mesh");
        rt_.destinationFailed = true;
        return false;
    }
    if (!world.Route(*this, target)) {
        if (!rt_.destinationFailed)
            engine().log.Warning("NavMeshAgent on '" + object().Path() + "': destination " + Text(target) +
                                 " is not near the navigation mesh");
        rt_.destinationFailed = true;
        return false;
    }
    rt_.destinationFailed = false;
    return true;
}

void NavMeshAgent::ResetPath() { NavigationWorld::Of(engine()).ResetPath(*this); }

bool NavMeshAgent::Warp(engine::Vec3 position) {
    if (!isActiveAndEnabled()) return false;
    NavigationWorld& world = Joined();
    if (!world.mesh()) return false;
    // The pointer refers to this call's own parameter, so it must not be kept after Place returns.
    return world.Place(*this, &position, false);
}

bool NavMeshAgent::CalculatePath(engine::Vec3 target, NavMeshPath& path) const {
    // Cleared first, so an early failure leaves no corners and PathInvalid instead of an earlier
    // result.
    path = {};
    NavigationWorld& world = Joined();
    const NavMesh* mesh = world.mesh();
    if (!mesh || !world.CrowdAgent(*this)) return false;
    return mesh->CalculatePath(nextPosition(), target, path);
}

// ------------------------------------------------------------------ state

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = Joined().CrowdAgent(*this);
    // Being in the crowd is not enough: an agent in the invalid state or crossing an off-mesh
    // connection gives false.
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

// A placed agent's corridor holds a polygon even without a goal, so the count alone proves
// nothing. A request still in progress passes, so this and pathPending can both be true.
bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    return ag && rt_.hasDestination && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED && ag->corridor.getPathCount() > 0;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    return ag && rt_.hasDestination &&
           (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return hasPath() ? rt_.status : NavMeshPathStatus::PathInvalid;
}

// Zero also means no path, so callers testing for arrival need hasPath as well.
float NavMeshAgent::remainingDistance() const {
    return hasPath() ? NavigationWorld::Of(engine()).RemainingDistance(*this) : 0.0f;
}

engine::Vec3 NavMeshAgent::destination() const {
    return rt_.hasDestination ? rt_.destination : nextPosition();
}

engine::Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    return ag ? ToVec(ag->vel) : engine::Vec3{};
}

engine::Vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    // nvel is the velocity after obstacle avoidance; Detour keeps the one before it in dvel.
    return ag ? ToVec(ag->nvel) : engine::Vec3{};
}

engine::Vec3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    // cornerVerts is a flat array, so its first three floats are the next corner.
    if (ag && hasPath() && ag->ncorners > 0) return ToVec(ag->cornerVerts);
    return nextPosition();
}

engine::Vec3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    if (ag) return ToVec(ag->npos);
    // The object sits baseOffset above its mesh point: height 3 with offset 1 gives 2.
    return object().Position() - engine::Vec3{0, baseOffset, 0};
}

}  // namespace navigation
