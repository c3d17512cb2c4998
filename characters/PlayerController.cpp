/*
 * Moves the object once per frame from the input axes; the trigger callbacks set climbing, and
 * Update reads it to choose whether the vertical axis means forward or up.
 */
#include "characters/PlayerController.h"

#include "platform/engine/Engine.h"
#include "platform/physics/CharacterController.h"

namespace castaway {

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
    t.Field("speed", &PlayerController::speed)
        .Field("gravity", &PlayerController::gravity)
        .Field("wantedLockMode", &PlayerController::wantedLockMode)
        .Op("isClimbing", &PlayerController::isClimbing);
}

void PlayerController::Start() { engine::Input::Of(engine()).lockState = engine::CursorLockMode::None; }

void PlayerController::Update() {
    auto* controller = object().Get<physics::CharacterController>();
    if (!controller) {
        if (!warnedNoController_)
            engine().log.Error("PlayerController on '" + object().Path() + "' needs a CharacterController");
        // The error is logged once, though the check runs again on the next update.
        warnedNoController_ = true;
        return;
    }
    auto& input = engine::Input::Of(engine());
    const float h = input.GetAxis("Horizontal");
    const float v = input.GetAxis("Vertical");
    const float dt = engine().time.deltaTime;
    if (!climbing) {
        moveDirection = object().Rotation() * engine::Vec3{h, 0, v} * speed;
        // Replaces the height of the rotated vector. With gravity 500 and a 0.02 s frame this is
        // -10, and the move below shifts the object 0.2 down.
        if (!controller->isGrounded()) moveDirection.y = -gravity * dt;
    } else {
        // The vertical axis goes to y here, so at speed 5 a full push climbs 5 a second.
        moveDirection = object().Rotation() * engine::Vec3{h, v, 0} * speed;
    }
    controller->Move(moveDirection * dt);
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag == "Ladder") climbing = true;
}

void PlayerController::OnTriggerExit(engine::Collider& other) {
    if (other.object().tag == "Ladder") climbing = false;
}

}  // namespace castaway
