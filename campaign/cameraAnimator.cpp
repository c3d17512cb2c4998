/*
 * Passes the end of the opening flight on according to two scene flags: the first island through
 * GameManager, the second through a hook that may be empty, in which case nothing happens. With
 * both flags set, both calls are made.
 */
#include "campaign/cameraAnimator.h"

#include "campaign/CampaignHooks.h"
#include "campaign/GameManager.h"
#include "platform/engine/Engine.h"

namespace castaway {

void cameraAnimator::Reflect(engine::TypeBuilder<cameraAnimator>& t) {
    t.Field("island_1", &cameraAnimator::island_1)
        .Field("island_2", &cameraAnimator::island_2)
        .Op("OnAnimationComplete", &cameraAnimator::OnAnimationComplete);
}

void cameraAnimator::OnAnimationComplete() {
    if (island_1)
        if (GameManager* gm = GameManager::Instance()) gm->CameraAnimationDisable();
    if (island_2) {
        // The second island's director fills this in while it exists.
        auto& hooks = engine().Statics<CampaignHooks>();
        if (hooks.secondIslandCameraAnimationDisable) hooks.secondIslandCameraAnimationDisable();
    }
}

}  // namespace castaway
