#include "characters/CharacterTypes.h"

#include "platform/engine/Registry.h"

namespace castaway {

void RegisterCharacterTypes(engine::TypeRegistry& registry) {}

}  // namespace castaway
