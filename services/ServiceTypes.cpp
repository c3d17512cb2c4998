/*
 * Adds the ad, popup, link and package-loading components to the registry passed in by the caller.
 */
#include "services/ServiceTypes.h"

#include "platform/engine/Registry.h"
#include "services/AdsManager.h"
#include "services/DelayAdsDisplayer.h"
#include "services/GenericPopup.h"
#include "services/LoadAssetBundles.h"
#include "services/MainMenuButton.h"
#include "services/MainThreadHandleWork.h"
#include "services/MoreGamesHandler.h"
#include "services/PrivacyPolicy.h"
#include "services/RateUS_Popup.h"
#include "services/_MoreGames.h"
#include "services/facebook.h"

namespace castaway {

void RegisterServiceTypes(engine::TypeRegistry& registry) {
    // Add takes the class as a template argument, so a new component needs both its header
    // included above and its own line here.
    registry.Add<AdsManager>();
    registry.Add<MainThreadHandleWork>();
    registry.Add<GenericPopup>();
    registry.Add<DelayAdsDisplayer>();
    registry.Add<RateUS_Popup>();
    registry.Add<MainMenuButton>();
    registry.Add<facebook>();
    registry.Add<PrivacyPolicy>();
    registry.Add<_MoreGames>();
    registry.Add<MoreGamesHandler>();
    registry.Add<LoadAssetBundles>();
}

}  // namespace castaway
