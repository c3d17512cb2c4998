#include "services/PrivacyPolicy.h"

#include "platform/engine/Engine.h"
#include "services/AdsManager.h"
#include "services/OutsideLinks.h"

namespace castaway {

void PrivacyPolicy::Reflect(engine::TypeBuilder<PrivacyPolicy>& t) {
    t.Op("btnYes", &PrivacyPolicy::btnYes).Op("btnNo", &PrivacyPolicy::btnNo);
}

void PrivacyPolicy::btnYes() {
    // Without an ad manager there is no address to open, and the popup stays.
    AdsManager* ads = AdsManager::Instance(engine());
    if (!ads) return;
    OutsideLinks::Of(engine()).Open(engine(), ads->PrivacyPolicyLink);
    object().SwitchOn(false);
}

void PrivacyPolicy::btnNo() { object().SwitchOn(false); }

}  // namespace castaway
