#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Image.h"
#include "platform/npckit/CharacterDamage.h"

namespace castaway {

// The monster's health bar: faces the player, fills with the hit points over 1000, and shows
// for 5 s from the first hit of a series.
class HealthOfYeti : public engine::Component {
public:
    static constexpr std::string_view TypeName = "HealthOfYeti";
    static void Reflect(engine::TypeBuilder<HealthOfYeti>& t);

    engine::Ref<engine::Object> Player;
    engine::Ref<npckit::CharacterDamage> Obj;
    engine::Ref<engine::Object> HealthPanel;
    engine::Ref<engine::Image> YetiHealth;

    void Start() override;
    void Update() override;
    void EnableYetiHealth();
    void DisableYetiHealth();

private:
    float current_health_of_yeti = 0;
};

}  // namespace castaway
