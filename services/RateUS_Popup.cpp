/*
 * Counts rating checks and opens a popup once enough have passed, until the stored rated flag is
 * 1. Awake claims the single instance and also holds it as the RatingPrompt, so callers that know
 * only that interface reach this object; OnDestroy releases both. The rate button opens the store
 * page and sets the flag, while the other button only closes the popup, so counting goes on.
 */
#include "services/RateUS_Popup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "services/OutsideLinks.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void RateUS_Popup::Reflect(engine::TypeBuilder<RateUS_Popup>& t) {
    t.Field("displayPopupAfter", &RateUS_Popup::displayPopupAfter)
        .Field("popUp", &RateUS_Popup::popUp)
        .Field("rateUScount", &RateUS_Popup::rateUScount)
        .Op("CheckRateUS", &RateUS_Popup::CheckRateUS)
        .Op("btnRateClick", &RateUS_Popup::btnRateClick)
        .Op("btnNoClick", &RateUS_Popup::btnNoClick);
}

RateUS_Popup* RateUS_Popup::instance() { return engine::InstanceCache<RateUS_Popup>::Find(); }

bool RateUS_Popup::isRated() { return PrefsManager::Store().GetInt(Constants::Key::isRated, 0) == 1; }

void RateUS_Popup::SetIsRated(bool rated) {
    PrefsManager::Store().SetInt(Constants::Key::isRated, rated ? 1 : 0);
}

void RateUS_Popup::Awake() {
    // The first one stays across scenes; a later copy goes.
    if (!engine::InstanceCache<RateUS_Popup>::Claim(*this)) {
        engine().Destroy(owner());
        return;
    }
    engine().KeepAcrossScenes(&object());
    engine::InstanceCache<RatingPrompt>::Hold(*this);
}

void RateUS_Popup::OnDestroy() {
    if (!engine::InstanceCache<RateUS_Popup>::Release(*this)) return;
    engine::InstanceCache<RatingPrompt>::Release(*this);
}

bool RateUS_Popup::CheckRateUS() {
    if (isRated()) return false;
    ++rateUScount;
    // With displayPopupAfter at 3, the first three checks return false; the fourth brings the
    // count to 4, resets it to 0 and returns true.
    if (rateUScount <= displayPopupAfter) return false;
    rateUScount = 0;
    if (popUp) popUp->SwitchOn(true);
    return true;
}

void RateUS_Popup::btnRateClick() {
    const OutsideLinks& links = OutsideLinks::Of(engine());
    links.Open(engine(), links.StorePage(links.appId));
    SetIsRated(true);
    if (popUp) popUp->SwitchOn(false);
}

void RateUS_Popup::btnNoClick() {
    if (popUp) popUp->SwitchOn(false);
}

}  // namespace castaway
