/*
 * Fills the popup and decides whether its continue button also requests an ad. Each ShowMessage
 * first drops the listener of the message before, so the button carries at most one from here.
 */
#include "campaign/PopUpHandler.h"

#include "shell/state/AdsHooks.h"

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
    // Removed from the button it was added to, as ContinueButton may since point elsewhere. After
    // an ad message followed by a plain one, adListener_ is 0 and AdOnContinue gives false.
    if (adListener_ && listenedButton_) listenedButton_->onClick.RemoveListener(adListener_);
    adListener_ = 0;
    listenedButton_ = nullptr;
    // An index outside the list keeps the picture already shown.
    if (MainImage && imageindex >= 0 && static_cast<std::size_t>(imageindex) < sprite.size())
        MainImage->sprite = sprite[static_cast<std::size_t>(imageindex)];
    if (MessageTxt) MessageTxt->text = message;
    if (ShowAd && ContinueButton) {
        // The button can outlive this handler, so the listener holds a checked Ref.
        engine::Ref<PopUpHandler> self(this);
        adListener_ = ContinueButton->onClick.AddListener([self](const engine::Value&) {
            if (self) self->ShowAd();
        });
        listenedButton_ = ContinueButton;
    }
}

void PopUpHandler::ShowAd() {
    auto& ads = AdsHooks::Current();
    if (ads.ShowAds) ads.ShowAds(false);
}

void PopUpHandler::OnDestroy() {
    if (adListener_ && listenedButton_) listenedButton_->onClick.RemoveListener(adListener_);
    adListener_ = 0;
}

}  // namespace castaway
