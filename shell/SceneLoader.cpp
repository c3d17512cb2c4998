/*
 * Clones the two templates when the component awakes, Environment first.
 */
#include "shell/SceneLoader.h"

#include <string>

#include "platform/engine/Engine.h"

namespace castaway {

void SceneLoader::Reflect(engine::TypeBuilder<SceneLoader>& t) {
    t.Field("Environment", &SceneLoader::Environment).Field("assetBundle", &SceneLoader::assetBundle);
}

void SceneLoader::Awake() {
    Spawn(Environment, "Environment");
    Spawn(assetBundle, "assetBundle");
}

void SceneLoader::Spawn(const engine::Prefab& prefab, std::string_view field) {
    if (!prefab.root) {
        engine().log.Error("SceneLoader on '" + owner()->Path() + "': no " + std::string(field) +
                           " template is set");
        // Only this template is skipped; Awake still goes on to the other one.
        return;
    }
    // Switched on explicitly, so a template kept switched off still yields an active copy.
    if (engine::Object* copy = engine().Clone(*prefab.root)) copy->SwitchOn(true);
}

}  // namespace castaway
