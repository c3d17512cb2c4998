/*
 * Re-aims the object on each update at wherever the target is by then.
 */
#include "characters/LookAt.h"

#include "platform/survival/LookRotation.h"

namespace castaway {

void LookAt::Update() {
    if (!target) {
        SetEnabled(false);
        return;
    }
    survival::LookAtPoint(object(), target->Position());
}

}  // namespace castaway
