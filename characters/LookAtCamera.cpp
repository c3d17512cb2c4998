/*
 * Picks the camera in Start and turns the object in Face, which Start and Update share;
 * lookOnlyOnAwake decides which of the two calls it.
 */
#include "characters/LookAtCamera.h"

#include "platform/engine/Engine.h"
#include "platform/survival/LookRotation.h"

namespace castaway {

void LookAtCamera::Start() {
    if (!lookAtCamera) lookAtCamera = engine::Camera::World(engine());
    if (!lookAtCamera)
        engine().log.Warning("LookAtCamera on '" + object().Path() + "': there is no camera to look at");
    if (lookOnlyOnAwake) Face();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) Face();
}

void LookAtCamera::Face() {
    // Without a camera the object keeps its rotation.
    if (engine::Camera* camera = lookAtCamera.get())
        survival::LookAtPoint(object(), camera->object().Position());
}

}  // namespace castaway
