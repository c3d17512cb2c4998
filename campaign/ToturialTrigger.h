#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The starting zone round the crash site: leaving it the first time in a run hides the
// tutorial panels and points the player at the loot box.
class ToturialTrigger : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ToturialTrigger";
    static void Reflect(engine::TypeBuilder<ToturialTrigger>& t) {
        t.Op("IsActive", &ToturialTrigger::IsActive);
    }

    bool IsActive() const { return isActive; }
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool isActive = false;
};

}  // namespace castaway
