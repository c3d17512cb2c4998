#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The night monster's walk while it has no mind of its own: round its waypoints at a steady
// pace, facing where it goes.
class BigFootRoam : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BigFootRoam";
    static void Reflect(engine::TypeBuilder<BigFootRoam>& t);

    std::vector<engine::Ref<engine::Object>> waypoints;
    float speed = 2;

    int NextWaypoint() const { return next_; }
    void Update() override;

private:
    int next_ = 0;
};

}  // namespace castaway
