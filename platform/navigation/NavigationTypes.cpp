#include "platform/navigation/NavigationTypes.h"

#include "platform/engine/Registry.h"

namespace navigation {

void RegisterNavigationTypes(engine::TypeRegistry& registry) {}

}  // namespace navigation
