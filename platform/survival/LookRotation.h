#pragma once

#include "platform/engine/Math.h"

namespace engine {
class Object;
}

namespace survival {

// The rotation whose forward axis points along `forward` and whose up axis leans towards `up`.
// A zero forward gives the identity; a forward along `up` picks the world's forward as up.
engine::Quat LookRotation(engine::Vec3 forward, engine::Vec3 up = {0, 1, 0});

// Turns `object` so that its forward axis points at `point` (world space). Nothing happens
// when the point is where the object stands.
void LookAtPoint(engine::Object& object, engine::Vec3 point, engine::Vec3 up = {0, 1, 0});

// Heading of a direction about world up, in degrees (0 along +z, 90 along +x).
float YawOf(engine::Vec3 direction);

}  // namespace survival
