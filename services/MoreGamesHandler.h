#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// Shows one of the maker's other games, picked at random each time the panel opens, and opens
// its store page.
class MoreGamesHandler : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MoreGamesHandler";
    static void Reflect(engine::TypeBuilder<MoreGamesHandler>& t);

    std::vector<int> icons;  // pictures
    std::vector<std::string> gameName;
    std::vector<std::string> links;  // store identifiers
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> nameText;
    int index = 0;

    void ReloadMoreGame();
    void OpenURL();

    void OnEnable() override;
};

}  // namespace castaway
