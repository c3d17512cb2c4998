#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Text.h"
#include "shell/Loading.h"

namespace castaway {

// The main menu: shows the campaign progress, continues or starts a game, opens links, quits.
class Menu : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Menu";
    static void Reflect(engine::TypeBuilder<Menu>& t);

    engine::Ref<Loading> LoadingPanel;
    engine::Ref<engine::Object> newGamePopUp;
    engine::Ref<engine::Object> ContinueBTN;
    engine::Ref<engine::Text> gameprogress;

    // The progress percentage as text, without the percent sign; "0" when nothing to continue.
    std::string CalCulateGameProgress() const;
    void ContinueGame();
    // Asks before a game in progress would be erased.
    void CheckToResetGame();
    void StartNewGame();
    void OpenLink(const std::string& url);
    void ExitPopUp();
    void ExitGame();

    void Awake() override;

private:
    bool HasLoadingPanel();
};

}  // namespace castaway
