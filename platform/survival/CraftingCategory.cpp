/*
 * Passes a click on to two audiences: first the button's own listeners, who get the button itself,
 * then the engine-wide hook, which gets just its display name.
 */
#include "platform/survival/CraftingCategory.h"

#include <algorithm>

#include "platform/survival/FrameworkHooks.h"

namespace survival {

void CraftingCategory::Reflect(engine::TypeBuilder<CraftingCategory>& t) {
    t.Base<engine::Button>()
        .Field("m_DisplayName", &CraftingCategory::m_DisplayName)
        .Field("m_ItemCategories", &CraftingCategory::m_ItemCategories)
        .Op("Click", &CraftingCategory::Click);
}

// The comparison is exact, so case matters, and an empty list groups nothing.
bool CraftingCategory::Groups(const std::string& itemCategory) const {
    return std::find(m_ItemCategories.begin(), m_ItemCategories.end(), itemCategory) !=
           m_ItemCategories.end();
}

void CraftingCategory::Awake() {
    clicked_ = onClick.Connect([this](const engine::Value&) {
        Selected.Send(this);
        FrameworkHooks::Of(engine()).craftingCategorySelected.Raise(m_DisplayName);
    });
}

}  // namespace survival
