/*
 * A button that holds one item and shows its icon and display name. SetItem swaps the item; a
 * click sends the slot itself through Selected, then raises recipeReleased with the item's name.
 */
#include "platform/survival/RecipeSlot.h"

#include "platform/survival/FrameworkHooks.h"

namespace survival {

void RecipeSlot::Reflect(engine::TypeBuilder<RecipeSlot>& t) {
    t.Base<engine::Button>()
        .Field("m_Icon", &RecipeSlot::m_Icon)
        .Field("m_Name", &RecipeSlot::m_Name)
        .Op("Click", &RecipeSlot::Click)
        .Op("ItemName", &RecipeSlot::ItemName);
}

void RecipeSlot::Awake() {
    clicked_ = onClick.Connect([this](const engine::Value&) {
        Selected.Send(this);
        FrameworkHooks::Of(engine()).recipeReleased.Raise(ItemName());
    });
}

void RecipeSlot::SetItem(std::shared_ptr<const ItemDefinition> item) {
    m_Item = std::move(item);
    // Null resets sprite and text, so a reused slot keeps nothing of its last recipe.
    if (engine::Image* icon = m_Icon.get()) icon->sprite = m_Item ? m_Item->Icon : -1;
    if (engine::Text* name = m_Name.get()) name->text = m_Item ? m_Item->DisplayName : std::string();
}

}  // namespace survival
