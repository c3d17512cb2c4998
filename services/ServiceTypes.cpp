#include "services/ServiceTypes.h"

#include "platform/engine/Registry.h"

namespace castaway {

void RegisterServiceTypes(engine::TypeRegistry& registry) {}

}  // namespace castaway
