#pragma once

namespace engine {
class TypeRegistry;
}

namespace castaway {

// Registers the ad manager, reward dispatch and popup components.
void RegisterServiceTypes(engine::TypeRegistry& registry);

}  // namespace castaway
