#pragma once

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace engine {

// A picture from the scene's picture list (`sprite` is its index), optionally filled part way.
class Image : public Component {
public:
    static constexpr std::string_view TypeName = "Image";
    static void Reflect(TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite)
            .Field("color", &Image::color)
            .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    }

    int sprite = -1;
    Color color;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1;
};

}  // namespace engine
