#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"

namespace survival {

class CraftingCategory;
class CraftingMenuBase;
class RecipeInspector;
class RecipeSlot;

// The recipes of the crafting menu's selected category: one slot per craftable item of the
// category's item categories, in database order. Pressing a slot shows it in the inspector.
class RecipeList : public engine::Component {
public:
    static constexpr std::string_view TypeName = "RecipeList";
    static void Reflect(engine::TypeBuilder<RecipeList>& t);

    engine::Ref<CraftingMenuBase> m_Menu;        // the enclosing menu when not set
    engine::Ref<engine::Object> m_SlotTemplate;  // copied for each recipe (kept switched off itself)
    engine::Ref<engine::Object> m_SlotParent;    // where the slots go; this object when not set
    engine::Ref<RecipeInspector> m_Inspector;

    RecipeList() = default;
    RecipeList(const RecipeList& o);

    // Lists the recipes of `category` (none: an empty list).
    void Show(CraftingCategory* category);
    // The slots showing a recipe, in order.
    std::vector<RecipeSlot*> Slots() const;
    int ShownCount() const { return static_cast<int>(Slots().size()); }
    // How many times the list was rebuilt.
    int ShowCount() const { return m_Shows; }

    void Awake() override;
    void OnDestroy() override;

private:
    RecipeSlot* SlotAt(std::size_t index);
    void OnSlotSelected(RecipeSlot* slot);

    std::vector<engine::Ref<RecipeSlot>> m_Slots;  // made so far; the unused ones switched off
    std::vector<engine::Connection> m_SlotListeners;
    engine::Ref<CraftingMenuBase> m_Listening;
    engine::Connection m_ListenerId;
    int m_Shows = 0;
};

}  // namespace survival
