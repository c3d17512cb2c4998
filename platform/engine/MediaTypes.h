#pragma once

namespace engine {

class TypeRegistry;

// The animator, sound, particle and renderer components.
void RegisterMediaTypes(TypeRegistry& registry);

}  // namespace engine
