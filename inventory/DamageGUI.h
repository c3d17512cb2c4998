#pragma once

#include <string_view>

#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/HealthEventData.h"
#include "platform/survival/ImageFader.h"

namespace castaway {

// The red flash when the player is hurt, and the arrow that points to where the hit came from.
class DamageGUI : public engine::Component {
public:
    static constexpr std::string_view TypeName = "DamageGUI";
    static void Reflect(engine::TypeBuilder<DamageGUI>& t);

    engine::Ref<survival::ImageFader> m_BloodScreenFader;
    engine::Ref<engine::Object> m_IndicatorRT;
    engine::Ref<survival::ImageFader> m_IndicatorFader;
    int m_IndicatorDistance = 128;
    engine::Vec3 m_LastHitPoint;

    ~DamageGUI() override { OnDestroy(); }
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnSuccess_ChangeHealth(const survival::HealthEventData& data);

    // The arrow's turn in degrees for a look direction and the direction to the hit, both
    // flattened onto the ground: negative when the hit is on the right.
    static float IndicatorAngle(engine::Vec3 lookDirection, engine::Vec3 toHit);
    float ArrowAngle() const { return arrowAngle_; }

private:
    engine::Ref<PlayerEventHandler> hub_;
    engine::Connection listener_;
    float arrowAngle_ = 0;
};

}  // namespace castaway
