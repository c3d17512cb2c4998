#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "shell/state/RatingPrompt.h"

namespace castaway {

// The rating prompt: shown every few checks (objective updates) until the player has rated.
// The first one becomes the game's and survives scene loads; later copies remove themselves.
class RateUS_Popup : public RatingPrompt {
public:
    static constexpr std::string_view TypeName = "RateUS_Popup";
    static void Reflect(engine::TypeBuilder<RateUS_Popup>& t);

    int displayPopupAfter = 3;
    engine::Ref<engine::Object> popUp;
    int rateUScount = 0;

    static RateUS_Popup* instance();
    static bool isRated();
    static void SetIsRated(bool rated);

    bool CheckRateUS() override;
    void btnRateClick();
    void btnNoClick();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace castaway
