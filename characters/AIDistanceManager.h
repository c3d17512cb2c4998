#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Switches its first child (an NPC or a group of them) on while the player is within
// `distance`, and off again beyond `distance` + 2, checking once a second.
class AIDistanceManager : public engine::Component {
public:
    static constexpr std::string_view TypeName = "AIDistanceManager";
    static void Reflect(engine::TypeBuilder<AIDistanceManager>& t) {
        t.Field("distance", &AIDistanceManager::distance);
    }

    int distance = 0;

    void Start() override;
    engine::Routine Watch();
    bool active() const { return isActive; }

private:
    engine::Ref<engine::Object> player;
    bool isActive = false;
};

// Switches its first child on while the player is inside its trigger zone.
class AITriggerManager : public engine::Component {
public:
    static constexpr std::string_view TypeName = "AITriggerManager";
    static void Reflect(engine::TypeBuilder<AITriggerManager>& t) {
        t.Field("Name", &AITriggerManager::Name);
    }

    std::string Name;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace castaway
