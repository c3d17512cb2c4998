#pragma once

namespace engine {
class TypeRegistry;
}

namespace npckit {

// Registers the NPC kit's component types.
void RegisterNpcKitTypes(engine::TypeRegistry& registry);

}  // namespace npckit
