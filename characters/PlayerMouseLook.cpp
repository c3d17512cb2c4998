/*
 * Adds up smoothed mouse movement into two absolute angles and rebuilds the rotations from them
 * each frame. Start records the resting pose on which those angles are laid. Pitch goes to this
 * object; yaw goes to the parent when there is one, otherwise to this object as well.
 */
#include "characters/PlayerMouseLook.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace castaway {

using engine::Quat;
using engine::Vec3;

void PlayerMouseLook::Reflect(engine::TypeBuilder<PlayerMouseLook>& t) {
    t.Field("clampInDegrees", &PlayerMouseLook::clampInDegrees)
        .Field("sensitivity", &PlayerMouseLook::sensitivity)
        .Field("smoothing", &PlayerMouseLook::smoothing)
        .Field("targetDirection", &PlayerMouseLook::targetDirection)
        .Field("targetCharacterDirection", &PlayerMouseLook::targetCharacterDirection)
        .Field("characterBody", &PlayerMouseLook::characterBody);
}

void PlayerMouseLook::Start() {
    Vec3 own = object().localRotation.EulerAngles();
    // Replaces whatever the scene set here with the current pose, just as characterBody is
    // replaced with the current parent.
    targetDirection = {own.x, own.y};
    characterBody = object().parent();
    if (characterBody) {
        Vec3 body = characterBody->localRotation.EulerAngles();
        targetCharacterDirection = {body.x, body.y};
    }
}

void PlayerMouseLook::Update() {
    auto& input = engine::Input::Of(engine());
    const Quat targetOrientation = Quat::Euler(targetDirection.x, targetDirection.y, 0);
    const Quat targetCharacterOrientation =
        Quat::Euler(targetCharacterDirection.x, targetCharacterDirection.y, 0);

    engine::Vec2 delta{input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")};
    delta = engine::Vec2::Scale(delta, engine::Vec2::Scale(sensitivity, smoothing));
    // Smoothing is a divisor and must not be 0. With sensitivity 2 and smoothing 3, a single mouse
    // movement of 1 becomes 6 and adds 2 in this frame, 1.33 in the next, and so on.
    _smoothMouse.x = engine::Lerp(_smoothMouse.x, delta.x, 1.0f / smoothing.x);
    _smoothMouse.y = engine::Lerp(_smoothMouse.y, delta.y, 1.0f / smoothing.y);
    _mouseAbsolute += _smoothMouse;

    // The limit is the whole arc: 90 allows 45 to either side, and 360 or more sets no limit.
    if (clampInDegrees.x < 360)
        _mouseAbsolute.x = std::clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);

    engine::Object& self = object();
    self.localRotation = Quat::AngleAxis(-_mouseAbsolute.y, targetOrientation * Vec3{1, 0, 0});
    // The pitch clamp lands after this frame's rotation, so it shows from the next frame.
    if (clampInDegrees.y < 360)
        _mouseAbsolute.y = std::clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);
    self.localRotation = self.localRotation * targetOrientation;

    if (engine::Object* body = characterBody.get()) {
        body->localRotation = Quat::AngleAxis(_mouseAbsolute.x, body->Up()) * targetCharacterOrientation;
    } else {
        // World up is taken into the object's frame after the pitch is set, so yaw turns about the
        // vertical even when looking up or down.
        const Vec3 localUp = self.Rotation().Inverse() * Vec3{0, 1, 0};
        self.localRotation = self.localRotation * Quat::AngleAxis(_mouseAbsolute.x, localUp);
    }
}

}  // namespace castaway
