#include "platform/engine/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/KeptAllOfType.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect);
}

Ray Camera::ViewportPointToRay(float x, float y) const {
    // Dividing by 360 converts to radians and halves the angle at once: 60 degrees gives tan(30°),
    // about 0.577.
    const float halfHeight = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    // Maps 0..1 to -1..1 on a plane at depth 1, so (0.5, 0.5) gives (0, 0, 1).
    const Vec3 local{(2 * x - 1) * halfHeight * aspect, (2 * y - 1) * halfHeight, 1};
    const Object& o = object();
    const Vec3 direction = (o.Rotation() * local).Normalized();
    // The near plane is `nearClipPlane` ahead along the view axis, farther along a slanted ray.
    return Ray{o.Position() + direction * (nearClipPlane * local.Length()), direction};
}

// Asked every frame (the HUD's arrows, the front-ends): the cameras are kept, not walked for.
Camera* Camera::World(Engine& engine) {
    for (const Ref<Camera>& ref : KeptAllOfType<Camera>(engine))
        if (Camera* c = ref.get(); c && c->isOnAndEnabled() && c->object().tag == "WorldCamera") return c;
    return nullptr;
}

Camera* Camera::World() {
    Engine* e = Engine::TryCurrent();
    // Having no current engine gives null, just like finding no camera.
    return e ? World(*e) : nullptr;
}

void RegisterCameraType(TypeRegistry& registry) { registry.Add<Camera>(); }

}  // namespace engine
