#pragma once

namespace engine {
class TypeRegistry;
}

namespace survival {

// Registers the survival framework's components.
void RegisterSurvivalTypes(engine::TypeRegistry& registry);

}  // namespace survival
