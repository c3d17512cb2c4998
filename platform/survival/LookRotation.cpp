/*
 * Converts between directions and rotations. LookRotation builds three perpendicular axes and
 * turns that matrix into a quaternion; LookAtPoint applies it to an object, and YawOf reduces a
 * direction to its heading.
 */
#include "platform/survival/LookRotation.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Object.h"

namespace survival {

using engine::Quat;
using engine::Vec3;

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3{}) return Quat::Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // With up parallel to forward the cross product is zero, so world z stands in, and world y if
    // forward lies along z as well.
    if (r == Vec3{}) r = Vec3::Cross(Vec3{0, 0, 1}, f).Normalized();
    if (r == Vec3{}) r = Vec3::Cross(Vec3{0, 1, 0}, f).Normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Columns of the rotation matrix: r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    const float trace = m00 + m11 + m22;
    // Each branch divides by a term that stays well above zero. A half turn about y has trace -1
    // and takes the m11 branch, where s is 4 and y is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

void LookAtPoint(engine::Object& object, Vec3 point, Vec3 up) {
    Vec3 to = point - object.Position();
    if (to.Length() < 1e-6f) return;
    object.SetRotation(LookRotation(to, up));
}

float YawOf(Vec3 direction) {
    // x comes first so that the angle starts at +z: (1, 0, 0) gives 90. Height plays no part.
    return std::atan2(direction.x, direction.z) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace survival
