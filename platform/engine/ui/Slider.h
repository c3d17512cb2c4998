#pragma once

#include "platform/engine/ui/ActionList.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    static constexpr std::string_view TypeName = "Slider";
    static void Reflect(TypeBuilder<Slider>& t) {
        t.Base<Selectable>()
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("onValueChanged", &Slider::onValueChanged)
            .Property("value", &Slider::value, &Slider::SetValue);
    }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    ActionList onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Clamp(v); }
    // Scene data may set the range after the value; settle it once everything is read.
    void Awake() override { value_ = Clamp(value_); }

private:
    float Clamp(float v) const;
    float value_ = 0;
};

}  // namespace engine
