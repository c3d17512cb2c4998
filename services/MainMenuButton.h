#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The main menu's link buttons: each opens a small confirmation popup; the rate button shows
// the rating prompt whatever was answered before.
class MainMenuButton : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MainMenuButton";
    static void Reflect(engine::TypeBuilder<MainMenuButton>& t);

    engine::Ref<engine::Object> popupMoreGame;
    engine::Ref<engine::Object> popupPrivcyPolicy;
    engine::Ref<engine::Object> popupFacebook;

    void RateusClick();
    void btnMoreGamesClick();
    void PrivcyPolicyClick();
    void btnFacebookClick();
    void FacebookClick();
    bool checkPackageAppIsPresent(const std::string& package);
};

}  // namespace castaway
