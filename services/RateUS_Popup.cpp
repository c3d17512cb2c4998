#include "services/RateUS_Popup.h"

#include "platform/engine/Engine.h"
#include "services/OutsideLinks.h"
#include "shell/state/AdsHooks.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {
struct RateStatics {
    engine::Ref<RateUS_Popup> instance;
};
}  // namespace

void RateUS_Popup::Reflect(engine::TypeBuilder<RateUS_Popup>& t) {
    t.Field("displayPopupAfter", &RateUS_Popup::displayPopupAfter)
        .Field("popUp", &RateUS_Popup::popUp)
        .Field("rateUScount", &RateUS_Popup::rateUScount)
        .Op("CheckRateUS", &RateUS_Popup::CheckRateUS)
        .Op("btnRateClick", &RateUS_Popup::btnRateClick)
        .Op("btnNoClick", &RateUS_Popup::btnNoClick);
}

RateUS_Popup* RateUS_Popup::instance() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? e->Statics<RateStatics>().instance.get() : nullptr;
}

bool RateUS_Popup::isRated() { return PrefsManager::Store().GetInt(Constants::Key::isRated, 0) == 1; }

void RateUS_Popup::SetIsRated(bool rated) {
    PrefsManager::Store().SetInt(Constants::Key::isRated, rated ? 1 : 0);
}

void RateUS_Popup::Awake() {
    auto& s = engine().Statics<RateStatics>();
    if (s.instance && s.instance.get() != this) {
        engine().Destroy(owner());
        return;
    }
    s.instance = this;
    engine().KeepAcrossScenes(&object());
    engine::Ref<RateUS_Popup> self(this);
    AdsHooks::Current().CheckRateUS = [self] {
        if (self) self->CheckRateUS();
    };
}

void RateUS_Popup::OnDestroy() {
    auto& s = engine().Statics<RateStatics>();
    if (s.instance.get() != this) return;
    s.instance = nullptr;
    AdsHooks::Current().CheckRateUS = nullptr;
}

bool RateUS_Popup::CheckRateUS() {
    if (isRated()) return false;
    ++rateUScount;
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
