#include "services/_MoreGames.h"

#include "platform/engine/Engine.h"
#include "services/AdsManager.h"
#include "services/OutsideLinks.h"

namespace castaway {

void _MoreGames::Reflect(engine::TypeBuilder<_MoreGames>& t) {
    t.Op("btnYes", &_MoreGames::btnYes).Op("btnNo", &_MoreGames::btnNo);
}

void _MoreGames::btnYes() {
    // Without an ad manager there is no address to open, and the popup stays.
    AdsManager* ads = AdsManager::Instance(engine());
    if (!ads) return;
    OutsideLinks::Of(engine()).Open(engine(), ads->moreGamesLink);
    object().SwitchOn(false);
}

void _MoreGames::btnNo() { object().SwitchOn(false); }

}  // namespace castaway
