#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace engine {

class Engine;

// A half-line in world space; `direction` has unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view into the world: its object's transform places it, looking along the object's forward
// axis. Headless it only answers questions about the view; a desktop front-end draws through it.
class Camera : public Component {
public:
    static constexpr std::string_view TypeName = "Camera";
    static void Reflect(TypeBuilder<Camera>& t);

    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float aspect = 16.0f / 9.0f;  // width over height of the picture

    // The ray from the camera through a point of the picture: (0, 0) bottom left, (1, 1) top
    // right, (0.5, 0.5) the centre. It starts on the near clipping plane.
    Ray ViewportPointToRay(float x, float y) const;
    // Through the centre of the picture: what the player looks at.
    Ray CenterRay() const { return ViewportPointToRay(0.5f, 0.5f); }

    // The first enabled camera on an active object tagged "WorldCamera"; null when there is none.
    static Camera* World(Engine& engine);
    static Camera* World();
};

void RegisterCameraType(TypeRegistry& registry);

}  // namespace engine
