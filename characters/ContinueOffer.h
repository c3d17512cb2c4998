#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// The HUD's continue offer: its panel and countdown label for the scene's death handler, and
// its two buttons, which go to that handler (the HUD and the player come from separate
// templates, so the buttons cannot name the player themselves).
class ContinueOffer : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ContinueOffer";
    static void Reflect(engine::TypeBuilder<ContinueOffer>& t);

    engine::Ref<engine::Object> m_Panel;  // this object when unset
    engine::Ref<engine::Text> m_TimerText;

    void OnContinue();
    void NoThanks();
};

}  // namespace castaway
