#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

// The player's first-person look: "Mouse X" turns the body about world up, "Mouse Y" tips
// the look root (the camera's pivot) up and down within the pitch limits. Both are scaled by
// the player's camera sensitivity, stored under the key the game names in `m_SensitivityKey`
// and read afresh at every update so that the settings slider takes effect at once.
class LookController : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LookController";
    static void Reflect(engine::TypeBuilder<LookController>& t);

    static constexpr float kDefaultSensitivity = 5;

    engine::Ref<engine::Object> m_LookRoot;
    float m_LookSpeed = 1;   // degrees per unit of look input at sensitivity 1
    float m_MinPitch = -85;  // degrees, negative looks down
    float m_MaxPitch = 85;
    std::string m_SensitivityKey;  // the store's key of the sensitivity; empty: always the default

    void Start() override;
    void Update() override;

    // The stored sensitivity, or 5 when there is none (or no key is named).
    float Sensitivity() const;
    // Faces heading `yaw` (degrees about world up, 0 along +z) and `pitch` (degrees, up
    // positive), the pitch held within the limits.
    void SetLook(float yaw, float pitch);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Where the player looks, in world space.
    engine::Vec3 LookDirection() const;

private:
    void Apply();
    // Takes the heading and pitch from the transforms when something else turned them (a
    // respawn's random heading, a cut scene), so that the next look input carries on from there.
    void SyncFromTransforms();

    float yaw_ = 0;
    float pitch_ = 0;
    engine::Quat appliedBody_;
    engine::Quat appliedRoot_;
};

}  // namespace survival
