#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Widgets.h"

namespace castaway {

// A countdown popup that shows an interstitial or app-open ad when it reaches zero, for ad
// flows that want the player to see an ad coming. It survives scene loads.
class DelayAdsDisplayer : public engine::Component {
public:
    static constexpr std::string_view TypeName = "DelayAdsDisplayer";
    static void Reflect(engine::TypeBuilder<DelayAdsDisplayer>& t);

    enum class AdType { interstitial = 0, openApp = 1 };

    static DelayAdsDisplayer* instance();

    engine::Ref<engine::Object> popup;
    engine::Ref<engine::Text> counterText;
    float counter = 0;  // seconds left

    void Awake() override;
    void OnDestroy() override;

    // Counts down from `Delay` one second at a time, then shows an ad of that type if one is
    // held. The flag selects nothing.
    void ShowDelayAd(AdType adType, float Delay, bool flag);
    // The same for scene actions and scripts: 0 interstitial, 1 app-open.
    void ShowDelayAdByIndex(int adType, float Delay, bool flag);

private:
    engine::Routine showDelayed(AdType adType, float delay);

    // One wait object for every tick of every countdown.
    engine::Wait sec1{1};
};

}  // namespace castaway
