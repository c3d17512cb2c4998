#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace physics {
class CharacterController;
}

namespace survival {

// The player's first-person movement with the object's character controller: walking and
// running on the movement axes in the body's heading, jumping, gravity, and climbing inside
// triggers tagged "Ladder" (the vertical axis climbs there, leaning into the ladder on the
// way up, and nothing pulls down). The object's origin is the player's feet.
class FirstPersonController : public engine::Component {
public:
    static constexpr std::string_view TypeName = "FirstPersonController";
    static void Reflect(engine::TypeBuilder<FirstPersonController>& t);

    float m_WalkSpeed = 3.5f;  // units per second
    float m_RunSpeed = 6.0f;
    float m_Acceleration = 30.0f;  // units per second², towards the wanted speed on the ground
    float m_AirControl = 0.3f;     // share of that acceleration in the air
    float m_JumpHeight = 1.0f;
    float m_Gravity = 20.0f;  // units per second²
    float m_ClimbSpeed = 2.5f;
    std::string m_RunKey = "left shift";
    std::string m_JumpKey = "space";

    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The touch controls' jump button: a jump at the next update when standing on ground.
    void Jump();
    // The touch controls' run toggle; the run key runs too.
    void SetRunning(bool running);
    // Puts the feet at (x, y, z) and stops all motion.
    void Teleport(float x, float y, float z);

    bool isGrounded() const;
    bool isRunning() const { return running_; }
    bool isClimbing() const { return ladders_ > 0; }
    engine::Vec3 velocity() const { return velocity_; }
    float speed() const;  // horizontal, units per second

private:
    physics::CharacterController* Controller();

    engine::Vec3 velocity_;
    int ladders_ = 0;  // ladder triggers the body is in; they may overlap
    bool jumpRequested_ = false;
    bool runToggle_ = false;
    bool running_ = false;
    bool warnedNoController_ = false;
};

}  // namespace survival
