#pragma once

namespace engine {
class TypeRegistry;
}

namespace survival {

// Registers the framework's first-person body: movement, look and the view camera.
void RegisterFirstPersonTypes(engine::TypeRegistry& registry);

}  // namespace survival
