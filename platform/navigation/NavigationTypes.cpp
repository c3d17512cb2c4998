#include "platform/navigation/NavigationTypes.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"

namespace navigation {

void RegisterNavigationTypes(engine::TypeRegistry& registry) {
    registry.Add<NavAgent>();
    // When this registry is the running engine's, its navigation follows scene changes from
    // now on, so a scene gets its mesh when it loads even before anything asks for it.
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine && &engine->registry == &registry)
        NavigationWorld::Of(*engine);
}

}  // namespace navigation
