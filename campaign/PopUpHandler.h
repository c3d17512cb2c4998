#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// The message popup of an island: a picture, a text and a continue button that also shows an
// interstitial when the latest message asked for one.
class PopUpHandler : public engine::Component {
public:
    static constexpr std::string_view TypeName = "PopUpHandler";
    static void Reflect(engine::TypeBuilder<PopUpHandler>& t);

    engine::Ref<engine::Image> MainImage;
    engine::Ref<engine::Text> MessageTxt;
    engine::Ref<engine::Button> ContinueButton;
    std::vector<int> sprite;  // pictures by index

    PopUpHandler() = default;
    PopUpHandler(const PopUpHandler& o)
        : engine::Component(o),
          MainImage(o.MainImage),
          MessageTxt(o.MessageTxt),
          ContinueButton(o.ContinueButton),
          sprite(o.sprite) {}

    void ShowMessage(int imageindex, const std::string& message, bool ShowAd);
    void ShowAd();
    // Whether the next press of the continue button asks for an interstitial.
    bool AdOnContinue() const { return adListener_.connected(); }

    void OnDestroy() override;

private:
    engine::Connection adListener_;
};

}  // namespace castaway
