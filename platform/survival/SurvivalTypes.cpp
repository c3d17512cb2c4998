#include "platform/survival/SurvivalTypes.h"

#include "platform/engine/Registry.h"

namespace survival {

void RegisterSurvivalTypes(engine::TypeRegistry& registry) {}

}  // namespace survival
