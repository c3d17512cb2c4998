/*
 * Holds an ordered route that is either set through the reflected field or filled on Awake from
 * the object's children, then looked up by index or by object.
 */
#include "platform/npckit/WaypointGroup.h"

#include "platform/engine/Object.h"

namespace npckit {

void WaypointGroup::Reflect(engine::TypeBuilder<WaypointGroup>& t) {
    t.Field("wayPoints", &WaypointGroup::wayPoints).Op("Count", &WaypointGroup::Count);
}

void WaypointGroup::Awake() {
    if (!wayPoints.empty()) return;
    for (auto& child : object().children()) wayPoints.emplace_back(child.get());
}

int WaypointGroup::IndexOf(const engine::Object* waypoint) const {
    for (std::size_t i = 0; i < wayPoints.size(); ++i)
        if (wayPoints[i].get() == waypoint) return static_cast<int>(i);
    return -1;
}

engine::Object* WaypointGroup::At(int index) const {
    // An index outside 0 to Count() - 1 gives null, so IndexOf's -1 can be passed straight in.
    return index >= 0 && index < Count() ? wayPoints[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace npckit
