#pragma once

#include <limits>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace physics {

class Rigidbody;

// Layer masks: bit N stands for layer N.
constexpr int kAllLayers = ~0;
// Objects on this layer are left out of queries that use the default mask.
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether a query reports trigger colliders.
enum class TriggerQuery {
    UseDefault,  // the world's `queriesHitTriggers` (true unless changed)
    Ignore,
    Collide,
};

// Where a query met a collider. The references read as null once the collider or object is
// gone, so a hit can be kept from one frame to the next.
struct RaycastHit {
    engine::Vec3 point;
    engine::Vec3 normal;
    float distance = 0;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Object> object;
    engine::Ref<Rigidbody> rigidbody;  // the body that carries the collider, if any
};

// Queries of the running engine's physics world (engine::Engine::Current()). Each first brings
// the colliders of objects moved since the last step or query up to date, so it meets them
// where they now stand: moved through `SetPosition`, `SetRotation` or `SetParent`, or, after
// writing `localPosition` directly, noted with `NoteMoved()`. When nothing moved, that costs
// nothing. A zero direction or a negative distance finds nothing.

// The closest hit along the ray within `maxDistance`.
bool Raycast(engine::Vec3 origin, engine::Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseDefault);
bool Raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseDefault);
// Every collider along the ray, one hit each, nearest first.
std::vector<RaycastHit> RaycastAll(engine::Vec3 origin, engine::Vec3 direction, float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers,
                                   TriggerQuery triggers = TriggerQuery::UseDefault);
// The closest hit on the segment from `start` to `end`.
bool Linecast(engine::Vec3 start, engine::Vec3 end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
              TriggerQuery triggers = TriggerQuery::UseDefault);
bool Linecast(engine::Vec3 start, engine::Vec3 end, int layerMask = kDefaultRaycastLayers,
              TriggerQuery triggers = TriggerQuery::UseDefault);
// Colliders whose shapes overlap the ball, in the order they joined the world.
std::vector<engine::Collider*> OverlapSphere(engine::Vec3 center, float radius, int layerMask = kAllLayers,
                                             TriggerQuery triggers = TriggerQuery::UseDefault);

// Stops (or, with false, restores) contacts and trigger events between two colliders. It
// lasts while both exist, through deactivation; rays are not affected.
void IgnoreCollision(engine::Collider& a, engine::Collider& b, bool ignore = true);
bool GetIgnoreCollision(const engine::Collider& a, const engine::Collider& b);

}  // namespace physics
