/*
 * Turns mouse input into a heading on the body and a pitch on the look root. Update scales the
 * input, takes in any rotation made from outside, and passes the new angles to SetLook, which
 * wraps the yaw, clamps the pitch and applies both. The rotations last seen are remembered so that
 * an outside turn can be told from the controller's own.
 */
#include "platform/survival/LookController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/survival/FrameworkHooks.h"

namespace survival {

namespace {
// An angle in [0, 360) as one in (-180, 180].
float Signed(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, and -190 becomes 170.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
}  // namespace

void LookController::Reflect(engine::TypeBuilder<LookController>& t) {
    t.Field("m_LookRoot", &LookController::m_LookRoot)
        .Field("m_LookSpeed", &LookController::m_LookSpeed)
        .Field("m_MinPitch", &LookController::m_MinPitch)
        .Field("m_MaxPitch", &LookController::m_MaxPitch)
        .Field("m_SensitivityKey", &LookController::m_SensitivityKey)
        .Op("SetLook", &LookController::SetLook)
        .Op("Sensitivity", &LookController::Sensitivity)
        .Op("yaw", &LookController::yaw)
        .Op("pitch", &LookController::pitch);
}

void LookController::Start() { SyncFromTransforms(); }

void LookController::SyncFromTransforms() {
    yaw_ = Signed(object().EulerAngles().y);
    // Pitch counts up as positive, the opposite of the rotation about x: an x angle of 350 reads
    // as -10 and gives a pitch of 10.
    pitch_ = m_LookRoot ? -Signed(m_LookRoot->localRotation.EulerAngles().x) : 0;
    pitch_ = std::clamp(pitch_, m_MinPitch, m_MaxPitch);
    appliedBody_ = object().localRotation;
    appliedRoot_ = m_LookRoot ? m_LookRoot->localRotation : engine::Quat::Identity();
}

float LookController::Sensitivity() const {
    if (m_SensitivityKey.empty()) return kDefaultSensitivity;
    return engine().prefs().GetFloat(m_SensitivityKey, kDefaultSensitivity);
}

void LookController::Update() {
    auto& input = engine::Input::Of(engine());
    const float scale = Sensitivity() * m_LookSpeed;
    const float dx = input.GetAxis("Mouse X") * scale;
    const float dy = input.GetAxis("Mouse Y") * scale;
    // Without input nothing is written, so a rotation set from outside stays untouched until the
    // mouse next moves.
    if (dx == 0 && dy == 0) return;
    const bool rootMoved = m_LookRoot && !(m_LookRoot->localRotation == appliedRoot_);
    if (!(object().localRotation == appliedBody_) || rootMoved) SyncFromTransforms();
    SetLook(yaw_ + dx, pitch_ + dy);
    FrameworkHooks::Of(engine()).lookTurned.Raise(input.GetAxis("Mouse X"));
}

void LookController::SetLook(float yaw, float pitch) {
    yaw_ = Signed(yaw);
    pitch_ = std::clamp(pitch, m_MinPitch, m_MaxPitch);
    Apply();
}

void LookController::Apply() {
    object().SetRotation(engine::Quat::Euler(0, yaw_, 0));
    if (m_LookRoot) m_LookRoot->localRotation = engine::Quat::Euler(-pitch_, 0, 0);
    // Read back from the objects, so that the exact comparison in Update finds a difference only
    // after something else has turned them.
    appliedBody_ = object().localRotation;
    appliedRoot_ = m_LookRoot ? m_LookRoot->localRotation : engine::Quat::Identity();
}

engine::Vec3 LookController::LookDirection() const {
    return engine::Quat::Euler(-pitch_, yaw_, 0) * engine::Vec3{0, 0, 1};
}

}  // namespace survival
