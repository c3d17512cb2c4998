#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Free keyboard movement in the object's own frame: W/S forward and back, D/A right and left,
// Q up and E down.
class WASD : public engine::Component {
public:
    static constexpr std::string_view TypeName = "WASD";
    static void Reflect(engine::TypeBuilder<WASD>& t) { t.Field("speed", &WASD::speed); }

    float speed = 5;

    void Update() override;
};

}  // namespace castaway
