#pragma once

#include <string_view>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Keyboard walking with the object's character controller, and ladders: inside a trigger
// tagged "Ladder" the vertical axis climbs instead of walking, and nothing pulls down.
class PlayerController : public engine::Component {
public:
    static constexpr std::string_view TypeName = "PlayerController";
    static void Reflect(engine::TypeBuilder<PlayerController>& t);

    float speed = 5;
    // Off the ground the vertical motion is this times the frame time, every frame anew: a
    // steady sink rather than a fall that speeds up.
    float gravity = 500;
    engine::CursorLockMode wantedLockMode = engine::CursorLockMode::None;

    bool isClimbing() const { return climbing; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Vec3 moveDirection;
    bool climbing = false;
    bool warnedNoController_ = false;
};

}  // namespace castaway
