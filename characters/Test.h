#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// A distance switch: everything below this object is on while the player is nearer than 30
// units and off beyond 35; in between it stays as it was, so walking along the edge does not
// flicker it.
class Test : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Test";
    static void Reflect(engine::TypeBuilder<Test>& t) { t.Field("Player", &Test::Player); }

    static constexpr float kOnBelow = 30;
    static constexpr float kOffBeyond = 35;

    engine::Ref<engine::Object> Player;

    void Start() override;
    void Update() override;

private:
    bool checkTOActive = false;
};

}  // namespace castaway
