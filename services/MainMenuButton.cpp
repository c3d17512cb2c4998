/*
 * Handlers that scene buttons reach by the operation names given in Reflect. Most just switch on a
 * popup, and do nothing when its reference is unset. The social page and the installed-app
 * question are passed on to OutsideLinks.
 */
#include "services/MainMenuButton.h"

#include "platform/engine/Engine.h"
#include "services/OutsideLinks.h"
#include "services/RateUS_Popup.h"
#include "shell/state/AdsService.h"

namespace castaway {

void MainMenuButton::Reflect(engine::TypeBuilder<MainMenuButton>& t) {
    t.Field("popupMoreGame", &MainMenuButton::popupMoreGame)
        .Field("popupPrivcyPolicy", &MainMenuButton::popupPrivcyPolicy)
        .Field("popupFacebook", &MainMenuButton::popupFacebook)
        .Op("RateusClick", &MainMenuButton::RateusClick)
        .Op("btnMoreGamesClick", &MainMenuButton::btnMoreGamesClick)
        .Op("PrivcyPolicyClick", &MainMenuButton::PrivcyPolicyClick)
        .Op("btnFacebookClick", &MainMenuButton::btnFacebookClick)
        .Op("FacebookClick", &MainMenuButton::FacebookClick)
        .Op("checkPackageAppIsPresent", &MainMenuButton::checkPackageAppIsPresent);
}

void MainMenuButton::RateusClick() {
    // The prompt belongs to RateUS_Popup, so both that component and its popUp object must exist;
    // otherwise the click has no effect.
    if (RateUS_Popup* rate = RateUS_Popup::instance(); rate && rate->popUp) rate->popUp->SwitchOn(true);
}

void MainMenuButton::btnMoreGamesClick() {
    if (popupMoreGame) popupMoreGame->SwitchOn(true);
}

void MainMenuButton::PrivcyPolicyClick() {
    if (popupPrivcyPolicy) popupPrivcyPolicy->SwitchOn(true);
}

void MainMenuButton::btnFacebookClick() {
    if (popupFacebook) popupFacebook->SwitchOn(true);
}

void MainMenuButton::FacebookClick() {
    // The service is only tested for presence, not used: without one the page does not open.
    if (!AdsService::Find(engine())) return;
    OutsideLinks::Of(engine()).OpenSocialPage(engine());
}

bool MainMenuButton::checkPackageAppIsPresent(const std::string& package) {
    // The qualified name is needed: inside the class, the plain name would find this one-argument
    // member instead of the free function.
    return castaway::checkPackageAppIsPresent(engine(), package);
}

}  // namespace castaway
