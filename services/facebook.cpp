/*
 * Confirms a visit to the social page: btnYes hands over to FacebookClick, which opens the page
 * only when an ads service is found, and btnNo switches the popup off.
 */
#include "services/facebook.h"

#include "platform/engine/Engine.h"
#include "services/OutsideLinks.h"
#include "shell/state/AdsService.h"

namespace castaway {

void facebook::Reflect(engine::TypeBuilder<facebook>& t) {
    t.Op("btnYes", &facebook::btnYes)
        .Op("btnNo", &facebook::btnNo)
        .Op("FacebookClick", &facebook::FacebookClick)
        .Op("checkPackageAppIsPresent", &facebook::checkPackageAppIsPresent);
}

void facebook::btnYes() { FacebookClick(); }

void facebook::btnNo() { object().SwitchOn(false); }

void facebook::FacebookClick() {
    if (!AdsService::Find(engine())) return;
    OutsideLinks::Of(engine()).OpenSocialPage(engine());
}

bool facebook::checkPackageAppIsPresent(const std::string& package) {
    // The namespace prefix is needed: the bare name would find this one-parameter method instead
    // of the free function.
    return castaway::checkPackageAppIsPresent(engine(), package);
}

}  // namespace castaway
