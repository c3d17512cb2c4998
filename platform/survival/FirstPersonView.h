#pragma once

#include <string_view>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Physics.h"

namespace survival {

// The player's view: the world camera (at eye height on the look root) and the ray through
// the centre of its picture, which is how the player points at things to use them. The ray
// never stops on the player's own body.
class FirstPersonView : public engine::Component {
public:
    static constexpr std::string_view TypeName = "FirstPersonView";
    static void Reflect(engine::TypeBuilder<FirstPersonView>& t);

    engine::Ref<engine::Camera> m_WorldCamera;
    float m_RayLength = 1.5f;  // how far the player reaches
    int m_LayerMask = physics::kDefaultRaycastLayers;

    void Awake() override;

    // From the camera through the centre of the view; from the object itself, facing its
    // forward axis, while there is no camera.
    engine::Ray CenterRay() const;
    // The nearest solid thing (triggers left out) on the centre ray within `maxDistance`,
    // not counting the player's own colliders.
    bool Raycast(physics::RaycastHit& hit, float maxDistance) const;
    // What the player points at within reach: the hit object, or null.
    engine::Object* LookingAt() const;
};

}  // namespace survival
