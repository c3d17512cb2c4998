#pragma once

// Conversions between our math types and Bullet's; only the physics sources include Bullet.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/engine/Math.h"

namespace physics {

inline btVector3 ToBt(engine::Vec3 v) { return {v.x, v.y, v.z}; }
inline engine::Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(engine::Quat q) { return {q.x, q.y, q.z, q.w}; }
inline engine::Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(engine::Vec3 position, engine::Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace physics
