#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Math.h"
#include "platform/physics/WorldPlace.h"

class btCollisionShape;

namespace engine {
class Object;
}

namespace physics {

class PhysicsWorld;
class Rigidbody;
struct TriangleSoup;

// World scale of an object: the product of the local scales up its chain (rotated, skewed
// parents are not taken into account, as with every shape here).
engine::Vec3 WorldScale(const engine::Object& object);

// Base of every collider shape. While its object is active and it is enabled, it is in its
// engine's physics world and follows the object's transform at each physics step.
class PhysicsCollider : public engine::Collider {
public:
    PhysicsCollider() = default;
    PhysicsCollider(const PhysicsCollider& other) = default;
    ~PhysicsCollider() override;

    void OnEnable() override;
    void OnDisable() override;

    // The enabled rigid body on the same object that carries this collider, when there is one.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in its physics world.
    bool inWorld() const { return slot_.world != nullptr; }

    // --- what the physics world asks of a shape ---

    // The shape for this world scale, centred on the pose below; null (with a log line) when
    // its data cannot make one.
    virtual std::unique_ptr<btCollisionShape> BuildShape(engine::Vec3 worldScale) const = 0;
    // The shape as part of a rigid body; `moving` when the body is simulated (not kinematic).
    virtual std::unique_ptr<btCollisionShape> BuildBodyShape(engine::Vec3 worldScale, bool moving) const;
    // Numbers that decide the shape; when they change the shape is built again.
    virtual void ShapeKey(std::vector<float>& out) const = 0;
    // Where the shape sits in the world.
    virtual void ShapePose(engine::Vec3 worldScale, engine::Vec3& position, engine::Quat& rotation) const;
    // Offset of the shape's centre in the object's frame, scale applied.
    virtual engine::Vec3 ScaledCenter(engine::Vec3 worldScale) const;
    // World-space triangles of the surface, each wound so that (b-a)x(c-a) points outwards.
    virtual void AppendTriangles(TriangleSoup& out) const = 0;
    // Whether a rigid body on the same object may carry it (terrain and the character
    // controller stay on their own).
    virtual bool CanJoinBody() const { return true; }
    // Whether it counts as moving for trigger contacts without a rigid body.
    virtual bool IsMover() const { return false; }

protected:
    PhysicsWorld* world() const { return slot_.world; }
    // Local centre of the shape (unscaled), for the default pose.
    virtual engine::Vec3 LocalCenter() const { return {}; }

private:
    friend class PhysicsWorld;
    WorldPlace slot_;
};

}  // namespace physics
