#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Image.h"

namespace survival {

// The bar under a slot's icon that shows how worn an item is. The gradient's colours are
// spread evenly from empty (first) to full (last).
class DurabilityBar : public engine::Component {
public:
    static constexpr std::string_view TypeName = "DurabilityBar";
    static void Reflect(engine::TypeBuilder<DurabilityBar>& t);

    engine::Ref<engine::Object> m_Background;
    engine::Ref<engine::Image> m_Bar;
    std::vector<engine::Color> m_ColorGradient;

    // Shows or hides background and bar together.
    void SwitchOn(bool active);
    bool Active() const { return m_Active; }
    // Fills the bar to `ratio` (0 to 1) in the gradient's colour there.
    void SetFillAmount(float ratio);
    float FillAmount() const;
    // The gradient's colour at `t` (0 to 1); white without a gradient.
    engine::Color Evaluate(float t) const;

private:
    bool m_Active = false;
};

}  // namespace survival
