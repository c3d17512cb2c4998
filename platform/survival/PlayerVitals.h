#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

class PlayerHub;

// The player's needs over time: thirst and hunger fall, stamina falls while running and comes
// back at rest, and health falls while thirst or hunger is empty. Every value is kept within
// 0 and 100 on the hub, whoever sets it. The rates are per second of game time.
class PlayerVitals : public engine::Component {
public:
    static constexpr std::string_view TypeName = "PlayerVitals";
    static void Reflect(engine::TypeBuilder<PlayerVitals>& t);

    float m_ThirstDecrease = 0.2f;
    float m_HungerDecrease = 0.12f;
    float m_StaminaDecrease = 12;   // while running
    float m_StaminaIncrease = 8;    // at rest
    float m_StaminaRegenDelay = 1;  // seconds after running stops before stamina comes back
    float m_StarvationDamage = 1;   // health per second while thirst or hunger is empty

    ~PlayerVitals() override { OnDestroy(); }
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Ref<PlayerHub> hub_;
    float sinceRun_ = 0;
};

}  // namespace survival
