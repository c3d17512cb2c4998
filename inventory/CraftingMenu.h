#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/CraftingMenuBase.h"

namespace survival {
class CraftingCategory;
}

namespace castaway {

// The category buttons of the crafting window: the selected one gets the highlight behind it
// and its name shown, and becomes the category the recipe list follows.
class CraftingMenu : public survival::CraftingMenuBase {
public:
    static constexpr std::string_view TypeName = "CraftingMenu";
    static void Reflect(engine::TypeBuilder<CraftingMenu>& t);

    // SelectedCategory comes first, from the framework's menu.
    engine::Ref<survival::CraftingCategory> m_FirstSelected;
    engine::Ref<engine::Object> m_SelectionHighlight;  // template of the highlight
    engine::Ref<engine::Text> m_CategoryName;
    std::vector<engine::Ref<survival::CraftingCategory>> m_Categories;
    engine::Ref<engine::Object> m_SpawnedBackground;

    CraftingMenu() = default;
    CraftingMenu(const CraftingMenu& o);

    void On_CategorySelected(survival::CraftingCategory* category);
    std::string SelectedCategoryName() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<engine::Ref<survival::CraftingCategory>, engine::Connection>> m_Listening;
};

}  // namespace castaway
