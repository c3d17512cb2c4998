#include "platform/survival/FirstPersonTypes.h"

#include "platform/engine/Registry.h"

namespace survival {

void RegisterFirstPersonTypes(engine::TypeRegistry& registry) {}

}  // namespace survival
