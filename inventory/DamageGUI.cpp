/*
 * Answers health loss with a screen fade and an arrow turned towards the hit. Start subscribes to
 * the player hub, a negative health change starts the fades and stores the hit point, and Update
 * aims the arrow again while its fader runs, so it follows the player's turning and walking.
 * Without a hub there is no subscription and Update returns early.
 */
#include "inventory/DamageGUI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"

namespace castaway {

namespace {

constexpr engine::Vec3 kUp{0, 1, 0};

// Projected onto the ground and normalised; zero when too short to have a direction.
engine::Vec3 Flat(engine::Vec3 v) {
    // Removing the vertical part keeps pitch and height out of the angle: (3, 4, 0) becomes (1, 0,
    // 0).
    engine::Vec3 f = v - kUp * engine::Vec3::Dot(v, kUp);
    float len = f.Length();
    return len < 1e-5f ? engine::Vec3{} : f / len;
}

}  // namespace

void DamageGUI::Reflect(engine::TypeBuilder<DamageGUI>& t) {
    t.Field("m_BloodScreenFader", &DamageGUI::m_BloodScreenFader)
        .Field("m_IndicatorRT", &DamageGUI::m_IndicatorRT)
        .Field("m_IndicatorFader", &DamageGUI::m_IndicatorFader)
        .Field("m_IndicatorDistance", &DamageGUI::m_IndicatorDistance)
        .Field("m_LastHitPoint", &DamageGUI::m_LastHitPoint)
        .Op("ArrowAngle", &DamageGUI::ArrowAngle);
}

void DamageGUI::Start() {
    hub_ = PlayerEventHandler::Find(engine());
    if (!hub_) {
        engine().log.Warning("DamageGUI on '" + object().Path() + "' has no player hub");
        return;
    }
    listener_ =
        hub_->ChangeHealth.Connect([this](const survival::HealthEventData& d) { OnSuccess_ChangeHealth(d); });
}

void DamageGUI::OnDestroy() {
    listener_.Disconnect();
    hub_ = nullptr;
}

void DamageGUI::OnSuccess_ChangeHealth(const survival::HealthEventData& data) {
    if (data.Delta >= 0) return;
    if (survival::ImageFader* blood = m_BloodScreenFader.get()) blood->DoFadeCycle(data.Delta / 100.0f);
    const engine::Vec3 p = data.HitPoint;
    // A hit point at the world origin counts as no position: the stored point and the arrow stay
    // as they were.
    if (engine::Vec3::Dot(p, p) >= 1e-10f) {
        m_LastHitPoint = p;
        if (survival::ImageFader* arrow = m_IndicatorFader.get()) arrow->DoFadeCycle(1);
    }
}

float DamageGUI::IndicatorAngle(engine::Vec3 lookDirection, engine::Vec3 toHit) {
    const engine::Vec3 look = Flat(lookDirection), hit = Flat(toHit);
    if (engine::Vec3::Dot(look, look) == 0 || engine::Vec3::Dot(hit, hit) == 0) return 0;
    // Rounding can push the product slightly past 1, where acos would return NaN.
    float cos = std::clamp(engine::Vec3::Dot(hit, look), -1.0f, 1.0f);
    float a = std::acos(cos) * 180.0f / std::numbers::pi_v<float>;
    // acos gives no side, so the cross product supplies it: looking along (0, 0, 1) with the hit
    // at (1, 0, 0), its y is -1 and the result is -90.
    return engine::Vec3::Dot(kUp, engine::Vec3::Cross(hit, look)) < 0 ? -a : a;
}

void DamageGUI::Update() {
    survival::ImageFader* fader = m_IndicatorFader.get();
    PlayerEventHandler* hub = hub_.get();
    if (!fader || !fader->Fading() || !hub) return;
    arrowAngle_ = IndicatorAngle(hub->LookDirection.Get(), m_LastHitPoint - hub->object().Position());
    if (engine::Object* arrow = m_IndicatorRT.get()) {
        arrow->localRotation = engine::Quat::AngleAxis(arrowAngle_, {0, 0, 1});
        // The arrow sits on a circle around its parent's origin: -90 degrees at distance 128 puts
        // it at (128, 0, 0).
        arrow->localPosition =
            arrow->localRotation * engine::Vec3{0, 1, 0} * static_cast<float>(m_IndicatorDistance);
    }
}

}  // namespace castaway
