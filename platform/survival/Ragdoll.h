#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace physics {
class Rigidbody;
}

namespace survival {

// A body that goes limp: switched on, its parts' rigid bodies are left to the physics world;
// switched off, they are held by the animation again.
class Ragdoll : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Ragdoll";
    static void Reflect(engine::TypeBuilder<Ragdoll>& t);

    void Awake() override;
    void Enable() { Set(true); }
    void Disable() { Set(false); }
    bool IsRagdollEnabled() const { return on_; }

private:
    void Set(bool on);
    std::vector<engine::Ref<physics::Rigidbody>> bodies_;
    bool on_ = false;
};

}  // namespace survival
