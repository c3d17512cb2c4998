/*
 * Measures the distance to Player each frame and switches all that lies below this object, but not
 * the object itself, which has to stay on to keep measuring.
 */
#include "characters/Test.h"

#include "platform/engine/Engine.h"

namespace castaway {

namespace {
void SetDescendantsActive(engine::Object& o, bool active) {
    for (auto& child : o.children()) {
        child->SwitchOn(active);
        SetDescendantsActive(*child, active);
    }
}
}  // namespace

void Test::Start() {
    if (!Player) engine().log.Warning("Test on '" + object().Path() + "': Player is not set");
}

void Test::Update() {
    if (!Player) return;
    const float d = engine::Vec3::Distance(object().Position(), Player->Position());
    // At exactly 30 or 35, as at 32, neither test holds and nothing is switched.
    if (d < kOnBelow) SetDescendantsActive(object(), true);
    if (d > kOffBeyond) {
        SetDescendantsActive(object(), false);
        checkTOActive = false;
    }
}

}  // namespace castaway
