/*
 * Walks the object round its waypoints in a loop at a steady speed, keeping its own height and
 * facing the way it goes.
 */
#include "campaign/BigFootRoam.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace castaway {

void BigFootRoam::Reflect(engine::TypeBuilder<BigFootRoam>& t) {
    t.Field("waypoints", &BigFootRoam::waypoints)
        .Field("speed", &BigFootRoam::speed)
        .Op("NextWaypoint", &BigFootRoam::NextWaypoint);
}

void BigFootRoam::Update() {
    if (waypoints.empty()) return;
    // The skip of an empty waypoint below raises the index without wrapping it, and the list may
    // have shrunk since the last call.
    next_ %= static_cast<int>(waypoints.size());
    engine::Object* target = waypoints[static_cast<std::size_t>(next_)].get();
    if (!target) {
        ++next_;
        return;
    }
    engine::Vec3 here = object().Position();
    engine::Vec3 to = target->Position() - here;
    to.y = 0;
    const float step = speed * engine().time.deltaTime;
    const float left = to.Length();
    // Landing on the point avoids overshooting it, and catches a zero distance before the division
    // below.
    if (left <= step) {
        object().SetPosition({target->Position().x, here.y, target->Position().z});
        next_ = (next_ + 1) % static_cast<int>(waypoints.size());
        return;
    }
    const engine::Vec3 dir = to / left;
    object().SetPosition(here + dir * step);
    // Yaw 0 faces +z; a direction of +x gives atan2(1, 0), which is 90 degrees.
    object().SetRotation(engine::Quat::Euler(0, std::atan2(dir.x, dir.z) * 180.0f / 3.14159265f, 0));
}

}  // namespace castaway
