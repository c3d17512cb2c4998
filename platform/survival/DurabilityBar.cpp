/*
 * Drives a wear bar made of two optional parts, a background object and an image. SetFillAmount
 * sets the image's length and tints it with the colour Evaluate blends from the gradient.
 * Visibility is separate, so filling a hidden bar does not show it.
 */
#include "platform/survival/DurabilityBar.h"

#include <algorithm>
#include <cmath>

namespace survival {

void DurabilityBar::Reflect(engine::TypeBuilder<DurabilityBar>& t) {
    t.Field("m_Background", &DurabilityBar::m_Background)
        .Field("m_Bar", &DurabilityBar::m_Bar)
        .Field("m_ColorGradient", &DurabilityBar::m_ColorGradient)
        .Op("Active", &DurabilityBar::Active)
        .Op("FillAmount", &DurabilityBar::FillAmount);
}

void DurabilityBar::SwitchOn(bool active) {
    if (m_Background) m_Background->SwitchOn(active);
    if (m_Bar) m_Bar->owner()->SwitchOn(active);
    // Recorded even when neither part is set.
    m_Active = active;
}

void DurabilityBar::SetFillAmount(float ratio) {
    if (!m_Bar) return;
    m_Bar->SetFillAmount(ratio);
    m_Bar->color = Evaluate(ratio);
}

float DurabilityBar::FillAmount() const { return m_Bar ? m_Bar->fillAmount() : 0.0f; }

engine::Color DurabilityBar::Evaluate(float t) const {
    if (m_ColorGradient.empty()) return {};
    if (m_ColorGradient.size() == 1) return m_ColorGradient.front();
    t = std::clamp(t, 0.0f, 1.0f);
    float scaled = t * static_cast<float>(m_ColorGradient.size() - 1);
    // Capped at the last pair so `i + 1` stays in range. With three colours, 0.75 scales to 1.5:
    // halfway from the second to the third. At 1 it scales to 2, the cap gives 1, and `f` becomes
    // 1, the last colour exactly.
    auto i = std::min(static_cast<std::size_t>(std::floor(scaled)), m_ColorGradient.size() - 2);
    float f = scaled - static_cast<float>(i);
    const auto& a = m_ColorGradient[i];
    const auto& b = m_ColorGradient[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace survival
