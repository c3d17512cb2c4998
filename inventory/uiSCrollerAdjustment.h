#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/EventSystem.h"

namespace castaway {

// Scales the GUI's drag threshold with the screen's pixel density, so a drag starts after the
// same finger travel on every screen.
class uiSCrollerAdjustment : public engine::Component {
public:
    static constexpr std::string_view TypeName = "uiSCrollerAdjustment";
    static void Reflect(engine::TypeBuilder<uiSCrollerAdjustment>& t);

    engine::Ref<engine::EventSystem> eventSystem;
    int referenceDPI = 100;
    float referencePixelDrag = 8;
    bool runOnAwake = true;

    void Awake() override;
    void UpdatePixelDrag(float screenDpi);
};

}  // namespace castaway
