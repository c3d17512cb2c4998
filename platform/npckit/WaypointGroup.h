#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace npckit {

// A patrol route: an ordered list of waypoint objects. Left empty in scene data, it takes the
// object's children in order.
class WaypointGroup : public engine::Component {
public:
    static constexpr std::string_view TypeName = "WaypointGroup";
    static void Reflect(engine::TypeBuilder<WaypointGroup>& t);

    std::vector<engine::Ref<engine::Object>> wayPoints;

    void Awake() override;
    // Index of `waypoint` in the list, -1 when it is not there.
    int IndexOf(const engine::Object* waypoint) const;
    int Count() const { return static_cast<int>(wayPoints.size()); }
    engine::Object* At(int index) const;
};

}  // namespace npckit
