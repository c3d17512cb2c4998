/*
 * Tells the director of each flagged island that the camera's animation has ended; the flags are
 * tested separately, so both may be set, and a director that does not exist is skipped.
 */
#include "campaign/cameraAnimator.h"

#include "campaign/GameManager.h"
#include "campaign/ManagerIsland2.h"
#include "platform/engine/Engine.h"

namespace castaway {

void cameraAnimator::Reflect(engine::TypeBuilder<cameraAnimator>& t) {
    t.Field("island_1", &cameraAnimator::island_1)
        .Field("island_2", &cameraAnimator::island_2)
        .Op("OnAnimationComplete", &cameraAnimator::OnAnimationComplete);
}

void cameraAnimator::OnAnimationComplete() {
    if (island_1)
        if (GameManager* gm = GameManager::Instance(engine())) gm->CameraAnimationDisable();
    if (island_2)
        if (ManagerIsland2* director = ManagerIsland2::Instance(engine())) director->CameraAnimationDisable();
}

}  // namespace castaway
