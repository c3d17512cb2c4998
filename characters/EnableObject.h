#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"

namespace castaway {

// Brings a scene's heavy parts up in stages: the environment and the gameplay objects at once,
// the rest five seconds later.
class EnableObject : public engine::Component {
public:
    static constexpr std::string_view TypeName = "EnableObject";
    static void Reflect(engine::TypeBuilder<EnableObject>& t) {
        t.Field("environment", &EnableObject::environment)
            .Field("gamePlay", &EnableObject::gamePlay)
            .Field("delayEnable", &EnableObject::delayEnable);
    }

    static constexpr float kDelay = 5;

    engine::Ref<engine::Object> environment;
    engine::Ref<engine::Object> gamePlay;
    std::vector<engine::Ref<engine::Object>> delayEnable;

    void Awake() override;

private:
    engine::Routine EnableLater();
};

}  // namespace castaway
