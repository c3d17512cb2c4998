#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/survival/ObservableValue.h"

namespace survival {

class CraftingCategory;

// What the recipe list needs of the crafting menu: the category whose recipes it shows. The
// game provides the menu (castaway::CraftingMenu).
class CraftingMenuBase : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CraftingMenuBase";

    ObservableValue<CraftingCategory*> SelectedCategory{nullptr};

    CraftingMenuBase() = default;
    // A copy's categories are its own: it starts with none selected.
    CraftingMenuBase(const CraftingMenuBase& o) : engine::Component(o) {}
};

}  // namespace survival
