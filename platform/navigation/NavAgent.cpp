/*
 * Gives agents their lifecycle, orders and state queries as a thin layer over the engine's
 * NavigationWorld, which holds the Detour crowd. Orders that need a place on the mesh go through
 * Joined, which enters a switched-on agent first, and then hand the work to the world. Queries on
 * path and motion look the crowd entry up afresh and return a fallback when there is none. The
 * destination and path status they combine with it live in `rt_`.
 */
#include "platform/navigation/NavAgent.h"

#include <DetourCrowd.h>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationWorld.h"

namespace navigation {

namespace {

engine::Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

std::string Text(engine::Vec3 v) {
    return "(" + engine::FormatNumber(v.x) + ", " + engine::FormatNumber(v.y) + ", " +
           engine::FormatNumber(v.z) + ")";
}

}  // namespace

void NavAgent::Reflect(engine::TypeBuilder<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("baseOffset", &NavAgent::baseOffset)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Field("isStopped", &NavAgent::isStopped)
        .Field("obstacleAvoidanceType", &NavAgent::obstacleAvoidanceType);
    // The casts pick the three-float overloads; the bare member names would be ambiguous beside
    // the Vec3 versions.
    t.Op("SetDestination", static_cast<bool (NavAgent::*)(float, float, float)>(&NavAgent::SetDestination))
        .Op("Warp", static_cast<bool (NavAgent::*)(float, float, float)>(&NavAgent::Warp))
        .Op("Stop", &NavAgent::Stop)
        .Op("Resume", &NavAgent::Resume)
        .Op("ResetPath", &NavAgent::ResetPath)
        .Op("isOnNavMesh", &NavAgent::isOnNavMesh)
        .Op("hasPath", &NavAgent::hasPath)
        .Op("pathPending", &NavAgent::pathPending)
        .Op("remainingDistance", &NavAgent::remainingDistance);
}

// ------------------------------------------------------------------ lifecycle

void NavAgent::OnEnable() { NavigationWorld::Of(engine()).Enable(*this); }

void NavAgent::OnDisable() { NavigationWorld::Of(engine()).Disable(*this); }

void NavAgent::OnDestroy() {
    // Find may return null, in which case there is no world to leave and the removal is skipped.
    if (NavigationWorld* world = NavigationWorld::Find(engine())) world->Disable(*this);
}

void NavAgent::Update() { NavigationWorld::Of(engine()).Tick(); }

NavigationWorld& NavAgent::Joined() const {
    NavigationWorld& world = NavigationWorld::Of(engine());
    // The cast lets const queries such as isOnNavMesh join the world too. Enable runs again for
    // agents that are already in, so it has to tolerate repeats.
    if (isOnAndEnabled()) world.Enable(const_cast<NavAgent&>(*this));
    return world;
}

// ------------------------------------------------------------------ orders

bool NavAgent::SetDestination(engine::Vec3 target) {
    // One line per run of failures: behaviours re-send their goal several times a second.
    if (!isOnAndEnabled()) {
        if (!rt_.destinationFailed)
            engine().log.Warning("NavAgent on '" + object().Path() +
                                 "' cannot take a destination while switched off");
        rt_.destinationFailed = true;
        return false;
    }
    NavigationWorld& world = Joined();
    if (!world.CrowdAgent(*this)) {
        if (!rt_.destinationFailed)
            engine().log.Warning("NavAgent on '" + object().Path() +
                                 "' cannot take a destination: it is not on the navigation mesh");
        rt_.destinationFailed = true;
        return false;
    }
    if (!world.Route(*this, target)) {
        if (!rt_.destinationFailed)
            engine().log.Warning("NavAgent on '" + object().Path() + "': destination " + Text(target) +
                                 " is not near the navigation mesh");
        rt_.destinationFailed = true;
        return false;
    }
    // One flag serves all three failures: after an off-mesh warning, a target too far from the
    // mesh also stays unlogged until a call succeeds.
    rt_.destinationFailed = false;
    return true;
}

void NavAgent::ResetPath() { NavigationWorld::Of(engine()).ResetPath(*this); }

bool NavAgent::Warp(engine::Vec3 position) {
    if (!isOnAndEnabled()) return false;
    NavigationWorld& world = Joined();
    if (!world.mesh()) return false;
    return world.Place(*this, &position, false);
}

bool NavAgent::CalculatePath(engine::Vec3 target, NavMeshPath& path) const {
    // Cleared first, so a false return leaves no corners from an earlier call.
    path = {};
    NavigationWorld& world = Joined();
    const NavMesh* mesh = world.mesh();
    if (!mesh || !world.CrowdAgent(*this)) return false;
    // Starts from the feet, since the object's own position lies baseOffset higher.
    return mesh->CalculatePath(nextPosition(), target, path);
}

// ------------------------------------------------------------------ state

bool NavAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = Joined().CrowdAgent(*this);
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavAgent::hasPath() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    // Each test rules out a different case: no order given, a target the crowd has dropped or
    // failed, and a corridor with no polygons yet.
    return ag && rt_.hasDestination && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED && ag->corridor.getPathCount() > 0;
}

bool NavAgent::pathPending() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    return ag && rt_.hasDestination &&
           (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

NavMeshPathStatus NavAgent::pathStatus() const {
    // `rt_.status` may be left over from an earlier route, so it counts only while a path is held.
    return hasPath() ? rt_.status : NavMeshPathStatus::PathInvalid;
}

float NavAgent::remainingDistance() const {
    return hasPath() ? NavigationWorld::Of(engine()).RemainingDistance(*this) : 0.0f;
}

engine::Vec3 NavAgent::destination() const { return rt_.hasDestination ? rt_.destination : nextPosition(); }

engine::Vec3 NavAgent::velocity() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    return ag ? ToVec(ag->vel) : engine::Vec3{};
}

engine::Vec3 NavAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    // In Detour's crowd `nvel` is the velocity wanted after obstacle avoidance, while `vel` is
    // what the acceleration limit has let the agent reach.
    return ag ? ToVec(ag->nvel) : engine::Vec3{};
}

engine::Vec3 NavAgent::steeringTarget() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    // `cornerVerts` packs the corners as x, y, z triples, nearest first, so reading from its start
    // gives the next one. A held path may have no corners worked out yet, hence the count test.
    if (ag && hasPath() && ag->ncorners > 0) return ToVec(ag->cornerVerts);
    return nextPosition();
}

engine::Vec3 NavAgent::nextPosition() const {
    const dtCrowdAgent* ag = NavigationWorld::Of(engine()).CrowdAgent(*this);
    if (ag) return ToVec(ag->npos);
    // Without a crowd entry the feet are worked out from the object: at height 3 with a baseOffset
    // of 1 they are at 2.
    return object().Position() - engine::Vec3{0, baseOffset, 0};
}

}  // namespace navigation
