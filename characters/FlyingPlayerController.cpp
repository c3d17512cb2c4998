/*
 * Builds one velocity per frame from the axes and keys and moves the character controller by it;
 * nothing pulls down, so without input the object hovers.
 */
#include "characters/FlyingPlayerController.h"

#include "platform/engine/Engine.h"
#include "platform/physics/CharacterController.h"

namespace castaway {

void FlyingPlayerController::Start() { engine::Input::Of(engine()).lockState = engine::CursorLockMode::None; }

void FlyingPlayerController::Update() {
    auto* controller = object().Get<physics::CharacterController>();
    if (!controller) {
        if (!warnedNoController_)
            engine().log.Error("FlyingPlayerController on '" + object().Path() +
                               "' needs a CharacterController");
        // Set after the first failure so the log is not filled frame after frame.
        warnedNoController_ = true;
        return;
    }
    auto& input = engine::Input::Of(engine());
    // Rising and sinking go at the same speed as flying level, scaled by the frame time once.
    float up = 0;
    if (input.GetKey("e")) up += moveSpeed;
    if (input.GetKey("q")) up -= moveSpeed;
    const engine::Vec3 local{input.GetAxis("Horizontal") * moveSpeed, up,
                             input.GetAxis("Vertical") * moveSpeed};
    // At speed 40 and a 0.02 s frame a full push moves 0.8.
    controller->Move(object().Rotation() * local * engine().time.deltaTime);
}

}  // namespace castaway
