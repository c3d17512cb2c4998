/*
 * Hands three component types to the caller's registry and keeps no state of its own; no component
 * is created here.
 */
#include "platform/survival/FirstPersonTypes.h"

#include "platform/engine/Registry.h"
#include "platform/survival/FirstPersonController.h"
#include "platform/survival/FirstPersonView.h"
#include "platform/survival/LookController.h"

namespace survival {

void RegisterFirstPersonTypes(engine::TypeRegistry& registry) {
    registry.Add<FirstPersonController>();
    registry.Add<LookController>();
    registry.Add<FirstPersonView>();
}

}  // namespace survival
