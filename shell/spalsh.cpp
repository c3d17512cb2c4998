/*
 * Start only launches a routine, so the wait does not hold up the frame; the load it requests
 * afterwards is not tracked here.
 */
#include "shell/spalsh.h"

#include "platform/engine/Engine.h"

namespace castaway {

void spalsh::Reflect(engine::TypeBuilder<spalsh>& t) {
    t.Field("waitTime", &spalsh::waitTime).Field("sceneIndex", &spalsh::sceneIndex);
}

void spalsh::Start() { StartRoutine(LoadAfterWait(), "LoadAfterWait"); }

engine::Routine spalsh::LoadAfterWait() {
    co_await engine::Wait{static_cast<double>(waitTime)};
    engine().scenes().LoadSceneAsync(sceneIndex);
}

}  // namespace castaway
