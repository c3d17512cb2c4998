#include "platform/survival/FirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/physics/CharacterController.h"

namespace survival {

using engine::Vec3;

namespace {
constexpr std::string_view kLadderTag = "Ladder";
constexpr float kClimbLean = 0.5f;  // share of the climbing speed that pushes towards the ladder

Vec3 Horizontal(Vec3 v) { return {v.x, 0, v.z}; }

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    return len <= maxStep || len < 1e-6f ? to : from + d * (maxStep / len);
}
}  // namespace

void FirstPersonController::Reflect(engine::TypeBuilder<FirstPersonController>& t) {
    t.Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed)
        .Field("m_RunSpeed", &FirstPersonController::m_RunSpeed)
        .Field("m_Acceleration", &FirstPersonController::m_Acceleration)
        .Field("m_AirControl", &FirstPersonController::m_AirControl)
        .Field("m_JumpHeight", &FirstPersonController::m_JumpHeight)
        .Field("m_Gravity", &FirstPersonController::m_Gravity)
        .Field("m_ClimbSpeed", &FirstPersonController::m_ClimbSpeed)
        .Field("m_RunKey", &FirstPersonController::m_RunKey)
        .Field("m_JumpKey", &FirstPersonController::m_JumpKey)
        .Op("Jump", &FirstPersonController::Jump)
        .Op("SetRunning", &FirstPersonController::SetRunning)
        .Op("Teleport", &FirstPersonController::Teleport)
        .Op("isGrounded", &FirstPersonController::isGrounded)
        .Op("isRunning", &FirstPersonController::isRunning)
        .Op("isClimbing", &FirstPersonController::isClimbing)
        .Op("speed", &FirstPersonController::speed);
}

physics::CharacterController* FirstPersonController::Controller() {
    auto* controller = object().Get<physics::CharacterController>();
    if (!controller && !warnedNoController_) {
        warnedNoController_ = true;
        engine().log.Error("FirstPersonController on '" + object().Path() + "' needs a CharacterController");
    }
    return controller;
}

bool FirstPersonController::isGrounded() const {
    auto* controller = object().Get<physics::CharacterController>();
    return controller && controller->isGrounded();
}

float FirstPersonController::speed() const { return Horizontal(velocity_).Length(); }

void FirstPersonController::Jump() { jumpRequested_ = true; }

void FirstPersonController::SetRunning(bool running) { runToggle_ = running; }

void FirstPersonController::Teleport(float x, float y, float z) {
    object().SetPosition({x, y, z});
    velocity_ = {};
}

void FirstPersonController::Update() {
    physics::CharacterController* controller = Controller();
    const float dt = engine().time.deltaTime;
    if (!controller || dt <= 0) return;

    auto& input = engine::Input::Of(engine());
    float h = input.GetAxis("Horizontal");
    float v = input.GetAxis("Vertical");
    // A diagonal is no faster than straight ahead.
    if (float len = std::sqrt(h * h + v * v); len > 1) h /= len, v /= len;
    const bool jump = std::exchange(jumpRequested_, false) || input.GetKeyDown(m_JumpKey);
    const bool grounded = controller->isGrounded();

    if (isClimbing()) {
        running_ = false;
        // Climbing up also leans into the ladder, so that the top is stepped onto, not fallen
        // back from; the ladder's wall takes the push until then.
        const Vec3 forward = Horizontal(object().Forward()).Normalized();
        const Vec3 lean = v > 0 ? forward * (v * m_ClimbSpeed * kClimbLean) : Vec3{};
        velocity_ = Horizontal(object().Right()).Normalized() * (h * m_ClimbSpeed) + lean +
                    Vec3{0, v * m_ClimbSpeed, 0};
    } else {
        const Vec3 forward = Horizontal(object().Forward()).Normalized();
        const Vec3 right = Horizontal(object().Right()).Normalized();
        const bool moving = h != 0 || v != 0;
        running_ = moving && (runToggle_ || input.GetKey(m_RunKey));
        const Vec3 wanted = (right * h + forward * v) * (running_ ? m_RunSpeed : m_WalkSpeed);
        const float accel = m_Acceleration * (grounded ? 1.0f : m_AirControl);
        const Vec3 flat = MoveTowards(Horizontal(velocity_), wanted, accel * dt);

        float vy = velocity_.y;
        if (grounded && vy <= 0) {
            // Pressed onto the ground hard enough to follow it down a walkable slope.
            const float slope = std::tan(controller->slopeLimit * std::numbers::pi_v<float> / 180.0f);
            vy = -(1.0f + flat.Length() * std::clamp(slope, 0.0f, 2.0f));
        }
        if (jump && grounded)
            vy = std::sqrt(2 * m_Gravity * std::max(m_JumpHeight, 0.0f));
        else if (!grounded)
            vy -= m_Gravity * dt;
        velocity_ = {flat.x, vy, flat.z};
    }

    const physics::CollisionFlags flags = controller->Move(velocity_ * dt);
    if (flags.above && velocity_.y > 0) velocity_.y = 0;  // head against a ceiling
    if (flags.below && velocity_.y < 0 && !isClimbing()) velocity_.y = 0;
    // Walls take away what pushes into them, so nothing builds up against them.
    if (flags.sides) {
        const Vec3 actual = Horizontal(controller->velocity());
        if (actual.Length() < Horizontal(velocity_).Length()) velocity_ = {actual.x, velocity_.y, actual.z};
    }
}

void FirstPersonController::OnDisable() {
    // Switched off (death, a cut scene): nothing is carried over into the next time. Ladder
    // exits may not reach a switched-off body, and a body stuck climbing is worse than one
    // that walks where it should climb until it leaves the ladder.
    velocity_ = {};
    jumpRequested_ = false;
    running_ = false;
    ladders_ = 0;
}

void FirstPersonController::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag == kLadderTag) ++ladders_;
}

void FirstPersonController::OnTriggerExit(engine::Collider& other) {
    if (other.object().tag == kLadderTag && ladders_ > 0) --ladders_;
}

}  // namespace survival
