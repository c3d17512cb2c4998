#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"
#include "platform/physics/WorldPlace.h"

namespace physics {

class PhysicsWorld;

// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,           // newtons over the coming step
    Acceleration,    // like Force, whatever the mass
    Impulse,         // a change of momentum, at once
    VelocityChange,  // a change of velocity, at once, whatever the mass
};

// Moves its object by simulation: the colliders on the same object (not triggers, not the
// character controller) are its shape. A kinematic body follows its transform and pushes
// others; a simulated one writes its pose back to the transform after each physics step.
// Values set while the body is not in a world (inactive object) apply when it joins one.
class Rigidbody : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Rigidbody";
    static void Reflect(engine::TypeBuilder<Rigidbody>& t);

    Rigidbody() = default;
    // A copy has the settings, not the motion: it starts at rest and awake.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;  // per second: velocity decays by exp(-drag t)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    float maxAngularVelocity = 7;  // radians per second

    void OnEnable() override;
    void OnDisable() override;

    engine::Vec3 velocity() const;
    void SetVelocity(engine::Vec3 v);
    // Radians per second about world axes; clamped to maxAngularVelocity.
    engine::Vec3 angularVelocity() const;
    void SetAngularVelocity(engine::Vec3 w);

    void AddForce(engine::Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(engine::Vec3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Kinematic bodies: where to be at the next physics step (teleports a simulated one).
    void MovePosition(engine::Vec3 position);
    void MoveRotation(engine::Quat rotation);

    bool inWorld() const { return slot_.world != nullptr; }

private:
    friend class PhysicsWorld;
    WorldPlace slot_;
    // Held here while the body is outside a world, and read back when it leaves one.
    engine::Vec3 velocity_;
    engine::Vec3 angularVelocity_;
    bool sleeping_ = false;
};

}  // namespace physics
