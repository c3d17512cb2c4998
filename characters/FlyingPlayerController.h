#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Free flight with the object's character controller, for looking over an island: the
// movement axes fly in the object's own frame, E rises and Q sinks.
class FlyingPlayerController : public engine::Component {
public:
    static constexpr std::string_view TypeName = "FlyingPlayerController";
    static void Reflect(engine::TypeBuilder<FlyingPlayerController>& t) {
        t.Field("moveSpeed", &FlyingPlayerController::moveSpeed)
            .Field("wantedLockMode", &FlyingPlayerController::wantedLockMode);
    }

    float moveSpeed = 40;
    engine::CursorLockMode wantedLockMode = engine::CursorLockMode::None;

    void Start() override;
    void Update() override;

private:
    bool warnedNoController_ = false;
};

}  // namespace castaway
