#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"

namespace engine {
class Engine;
}

namespace physics {

class PhysicsCollider;
class Rigidbody;

// What a capsule met when swept through the world.
struct ShapeHit {
    bool hit = false;
    float distance = 0;  // along the sweep
    engine::Vec3 point;
    engine::Vec3 normal;
    PhysicsCollider* collider = nullptr;
};

// A solid collider or body and where it stands, bit for bit.
struct SolidPose {
    const void* object = nullptr;
    std::array<std::uint32_t, 12> pose{};
    bool operator==(const SolidPose&) const = default;
};

// What a box of the world holds, as far as queries inside it can tell: the world's rebuild
// count and the solid things whose bounds meet the box, in the order queries meet them.
struct Surroundings {
    std::uint64_t rebuilds = 0;
    std::vector<SolidPose> solids;
    bool operator==(const Surroundings&) const = default;
};

// The physics of one engine: its Bullet world, the colliders and bodies of its active
// objects, trigger contacts and queries. It is made on first use, kept in the engine's
// class-wide state and stepped at the engine's fixed step, after FixedUpdate.
class PhysicsWorld {
public:
    explicit PhysicsWorld(engine::Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(engine::Engine& engine);

    engine::Engine& engine() const { return engine_; }
    engine::Vec3 gravity() const;
    void SetGravity(engine::Vec3 g);
    bool queriesHitTriggers = true;

    // One physics step: transforms in, simulation, simulated bodies' poses out, then trigger
    // enter, stay and exit events. The engine calls it; tests may too.
    void Step(float dt);

    // --- queries (see Physics.h); each first brings the colliders of moved objects up to date ---
    bool Raycast(engine::Vec3 origin, engine::Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseDefault);
    std::vector<RaycastHit> RaycastAll(engine::Vec3 origin, engine::Vec3 direction,
                                       float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                       TriggerQuery triggers = TriggerQuery::UseDefault);
    bool Linecast(engine::Vec3 start, engine::Vec3 end, RaycastHit& hit,
                  int layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseDefault);
    std::vector<engine::Collider*> OverlapSphere(engine::Vec3 center, float radius,
                                                 int layerMask = kAllLayers,
                                                 TriggerQuery triggers = TriggerQuery::UseDefault);
    void IgnoreCollision(const engine::Collider& a, const engine::Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const engine::Collider& a, const engine::Collider& b) const;

    // An upright capsule (radius, end-to-end height) swept from `from` to `to` against solid
    // colliders, leaving out `self` and what it ignores, and surfaces it moves away from.
    ShapeHit CapsuleCast(float radius, float height, engine::Vec3 from, engine::Vec3 to,
                         const PhysicsCollider* self);
    // How far to move such a capsule so that it overlaps nothing solid (zero when it is free).
    engine::Vec3 CapsulePushOut(float radius, float height, engine::Vec3 center, const PhysicsCollider* self);
    // What lies in the box from `lo` to `hi`, `self` left out. While two answers are the same,
    // every query that stays inside the box answers the same too.
    void Survey(engine::Vec3 lo, engine::Vec3 hi, const PhysicsCollider* self, Surroundings& out);
    // Brings one collider to its transform now (a character controller after a move).
    void SyncCollider(PhysicsCollider& collider);

    // Number of colliders and bodies in the world, for tests and the console.
    int colliderCount() const;
    int bodyCount() const;

    // --- membership; the components call these from their activation hooks ---
    void Add(PhysicsCollider& collider);
    // Sends the exits of the collider's trigger contacts first when `sendExits`.
    void Remove(PhysicsCollider& collider, bool sendExits);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // The collider's shape or role changed; rebuilt before the next query or step.
    void MarkDirty(PhysicsCollider& collider);

    // --- rigid bodies in the world ---
    engine::Vec3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, engine::Vec3 v);
    engine::Vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void SetBodyAngularVelocity(Rigidbody& body, engine::Vec3 w);
    void AddBodyForce(Rigidbody& body, engine::Vec3 force, bool torque, int mode);
    bool BodySleeping(const Rigidbody& body) const;
    void SetBodySleeping(Rigidbody& body, bool sleeping);
    void MoveBody(Rigidbody& body, const engine::Vec3* position, const engine::Quat* rotation);

    // The Bullet side, kept out of this header.
    struct Impl;

private:
    engine::Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace physics
