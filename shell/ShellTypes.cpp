/*
 * Hands the shell's component types to the registry in one place. A new shell component needs its
 * include here and its own Add line below.
 */
#include "shell/ShellTypes.h"

#include "platform/engine/Registry.h"
#include "shell/ButtonClickSound.h"
#include "shell/Loading.h"
#include "shell/Menu.h"
#include "shell/SampleScript.h"
#include "shell/SceneLoader.h"
#include "shell/Settings.h"
#include "shell/spalsh.h"

namespace castaway {

void RegisterShellTypes(engine::TypeRegistry& registry) {
    registry.Add<Loading>();
    registry.Add<spalsh>();
    registry.Add<SceneLoader>();
    registry.Add<SampleScript>();
    registry.Add<Menu>();
    registry.Add<Settings>();
    registry.Add<ButtonClickSound>();
}

}  // namespace castaway
