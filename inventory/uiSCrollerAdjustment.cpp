/*
 * Sets the event system's drag threshold in proportion to a screen density, either on Awake with
 * the current screen's value or when UpdatePixelDrag is called with one.
 */
#include "inventory/uiSCrollerAdjustment.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"

namespace castaway {

void uiSCrollerAdjustment::Reflect(engine::TypeBuilder<uiSCrollerAdjustment>& t) {
    t.Field("eventSystem", &uiSCrollerAdjustment::eventSystem)
        .Field("referenceDPI", &uiSCrollerAdjustment::referenceDPI)
        .Field("referencePixelDrag", &uiSCrollerAdjustment::referencePixelDrag)
        .Field("runOnAwake", &uiSCrollerAdjustment::runOnAwake)
        .Op("UpdatePixelDrag", &uiSCrollerAdjustment::UpdatePixelDrag);
}

void uiSCrollerAdjustment::Awake() {
    if (runOnAwake) UpdatePixelDrag(engine::Screen::Of(engine()).dpi);
}

void uiSCrollerAdjustment::UpdatePixelDrag(float screenDpi) {
    engine::EventSystem* events = eventSystem.get();
    if (!events) {
        engine().log.Warning(
            "Trying to set pixel drag for adapting to screen dpi, but there is no event system assigned to "
            "the script");
        return;
    }
    // The threshold then stays as it was; dividing by zero in double would give a result that
    // cannot be converted to int. With the defaults, 320 dpi gives 8 * 320 / 100 = 25.6, stored as
    // 26.
    if (referenceDPI == 0) return;  // no reference density: nothing to scale by
    // Halves go to the even neighbour (the default rounding mode).
    events->pixelDragThreshold =
        static_cast<int>(std::nearbyint(static_cast<double>(referencePixelDrag) * screenDpi / referenceDPI));
}

}  // namespace castaway
