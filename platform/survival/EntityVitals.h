#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

class EntityEventHandler;
struct HealthEventData;

// Decides the entity hub's health changes: a living entity takes the change, kept within
// 0 and m_MaxHealth; a dead one (health 0) takes none until something sets its health again.
class EntityVitals : public engine::Component {
public:
    static constexpr std::string_view TypeName = "EntityVitals";
    static void Reflect(engine::TypeBuilder<EntityVitals>& t);

    float m_MaxHealth = 100;

    ~EntityVitals() override { OnDestroy(); }

    void Awake() override;
    void OnDestroy() override;

    bool TryChange_Health(const HealthEventData& data);

private:
    engine::Ref<EntityEventHandler> hub_;
};

}  // namespace survival
