#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"
#include "platform/navigation/NavMesh.h"

namespace navigation {

class NavigationWorld;

// Moves its object over the scene's navigation mesh towards a destination: accelerates up to
// `speed`, steers round walls and other agents, slows down and stops once the rest of the path
// is within `stoppingDistance`, and turns the object towards where it goes. The object's
// position is the agent's feet plus `baseOffset` upwards. All agents of an engine move together
// once a frame, in the order they were switched on, so a run repeats exactly.
class NavAgent : public engine::Component {
public:
    static constexpr std::string_view TypeName = "NavAgent";
    static void Reflect(engine::TypeBuilder<NavAgent>& t);

    NavAgent() = default;
    // A copy takes the settings, never the original's place on the mesh or its path.
    NavAgent(const NavAgent& other) = default;

    // --- settings (scene data) ---
    float speed = 3.5f;             // top speed, units a second
    float angularSpeed = 120.0f;    // turning speed of the object, degrees a second
    float acceleration = 8.0f;      // units a second squared, also used to brake
    float stoppingDistance = 0.0f;  // stop when the rest of the path is this short
    float radius = 0.5f;            // clearance kept from other agents
    float height = 2.0f;
    float baseOffset = 0.0f;        // height of the object's position above the agent's feet
    bool updateRotation = true;     // whether the agent turns its object to face its way
    bool isStopped = false;         // holds the agent still; the path is kept for resuming
    int obstacleAvoidanceType = 2;  // 0 none, 1 low, 2 medium, 3 high quality steering round agents

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // --- orders ---
    // Sends the agent to the mesh point nearest `target` (within the mesh's search extents).
    // False, leaving the current path alone, when the agent is off the mesh or the target is
    // too far from it.
    bool SetDestination(engine::Vec3 target);
    bool SetDestination(float x, float y, float z) { return SetDestination(engine::Vec3{x, y, z}); }
    // isStopped = true / false.
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    // Puts the agent (and its object) at the mesh point nearest `position` at once, without
    // a path. False when that point is not near the mesh; nothing changes then.
    bool Warp(engine::Vec3 position);
    bool Warp(float x, float y, float z) { return Warp(engine::Vec3{x, y, z}); }
    // A path from the agent to `target`, without following it.
    bool CalculatePath(engine::Vec3 target, NavMeshPath& path) const;

    // --- state ---
    bool isOnNavMesh() const;
    // A path to the destination is held. It is kept after arriving, until ResetPath, a Warp,
    // switching the agent off or the mesh going away; a refused destination leaves it alone.
    bool hasPath() const;
    // The agent is waiting for its path to be (re)computed.
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Length of the rest of the path along its corners; 0 without a path.
    float remainingDistance() const;
    engine::Vec3 destination() const;
    engine::Vec3 velocity() const;
    engine::Vec3 desiredVelocity() const;
    // The next corner the agent steers to (its position when it has no path).
    engine::Vec3 steeringTarget() const;
    // The agent's feet on the mesh.
    engine::Vec3 nextPosition() const;

private:
    friend class NavigationWorld;

    // The engine's navigation, with this agent in it when switched on: a behaviour earlier on
    // the same object may ask before the agent's own activation hook has run.
    NavigationWorld& Joined() const;

    // Runtime state that copies start without.
    struct Runtime {
        int crowdIndex = -1;
        bool hasDestination = false;
        engine::Vec3 destination;  // projected onto the mesh
        engine::Vec3 requested;    // as asked, for re-planning after a rebuild
        NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
        engine::Vec3 writtenPosition;  // where we last put the object
        bool positionWritten = false;
        bool destinationFailed = false;  // the last failure was logged; quiet until one succeeds
        bool arrived = false;
    };
    struct FreshRuntime : Runtime {
        FreshRuntime() = default;
        // NOLINTNEXTLINE(bugprone-copy-constructor-init): a copy starts afresh on purpose
        FreshRuntime(const FreshRuntime&) : Runtime() {}
        FreshRuntime& operator=(const FreshRuntime&) { return *this; }
    };
    FreshRuntime rt_;
};

}  // namespace navigation
