/*
 * Fills the island popup with a picture and a text, and ties an ad to its continue button when the
 * message asks for one. The connection itself is the only record of that request.
 */
#include "campaign/PopUpHandler.h"

#include "shell/state/AdsService.h"

namespace castaway {

void PopUpHandler::Reflect(engine::TypeBuilder<PopUpHandler>& t) {
    t.Field("MainImage", &PopUpHandler::MainImage)
        .Field("MessageTxt", &PopUpHandler::MessageTxt)
        .Field("ContinueButton", &PopUpHandler::ContinueButton)
        .Field("sprite", &PopUpHandler::sprite)
        .Op("ShowMessage", &PopUpHandler::ShowMessage)
        .Op("ShowAd", &PopUpHandler::ShowAd)
        .Op("AdOnContinue", &PopUpHandler::AdOnContinue);
}

void PopUpHandler::ShowMessage(int imageindex, const std::string& message, bool ShowAd) {
    // Dropping the old listener first keeps ads from stacking up and lets a message without an ad
    // cancel an earlier request.
    adListener_.Disconnect();
    // An index outside the list leaves the previous picture in place.
    if (MainImage && imageindex >= 0 && static_cast<std::size_t>(imageindex) < sprite.size())
        MainImage->sprite = sprite[static_cast<std::size_t>(imageindex)];
    if (MessageTxt) MessageTxt->text = message;
    if (ShowAd && ContinueButton) {
        // The press may come after this popup is gone, so the callback checks its reference before
        // use.
        engine::Ref<PopUpHandler> self(this);
        adListener_ = ContinueButton->onClick.Connect([self](const engine::Value&) {
            if (self) self->ShowAd();
        });
    }
}

void PopUpHandler::ShowAd() {
    if (AdsService* ads = AdsService::Find(engine())) ads->ShowAds(false);
}

void PopUpHandler::OnDestroy() { adListener_.Disconnect(); }

}  // namespace castaway
