/*
 * Turns a category's Selected signal into the crafting window's current selection. Awake
 * subscribes to the categories, Start spawns the highlight and applies the first selection, and
 * both routes end in On_CategorySelected, which moves the highlight, writes the name and sets
 * SelectedCategory. Start spawns the highlight before it selects, since otherwise the first
 * selection would have nothing to move.
 */
#include "inventory/CraftingMenu.h"

#include "platform/engine/Engine.h"
#include "platform/survival/CraftingCategory.h"

namespace castaway {

void CraftingMenu::Reflect(engine::TypeBuilder<CraftingMenu>& t) {
    t.Field("m_FirstSelected", &CraftingMenu::m_FirstSelected)
        .Field("m_SelectionHighlight", &CraftingMenu::m_SelectionHighlight)
        .Field("m_CategoryName", &CraftingMenu::m_CategoryName)
        .Field("m_Categories", &CraftingMenu::m_Categories)
        .Field("m_SpawnedBackground", &CraftingMenu::m_SpawnedBackground)
        .Op("SelectedCategoryName", &CraftingMenu::SelectedCategoryName);
}

// Leaves m_Listening out: those connections call back into the menu that made them, and a copy
// makes its own in Awake.
CraftingMenu::CraftingMenu(const CraftingMenu& o)
    : survival::CraftingMenuBase(o),
      m_FirstSelected(o.m_FirstSelected),
      m_SelectionHighlight(o.m_SelectionHighlight),
      m_CategoryName(o.m_CategoryName),
      m_Categories(o.m_Categories),
      m_SpawnedBackground(o.m_SpawnedBackground) {}

void CraftingMenu::Awake() {
    if (m_Categories.empty()) {
        engine().log.Warning("No categories were found as children, this menu is useless!");
        return;
    }
    engine::Ref<CraftingMenu> self(this);
    for (const auto& ref : m_Categories) {
        survival::CraftingCategory* category = ref.get();
        if (!category) continue;
        // The handler resolves a Ref on each signal instead of holding a bare pointer, so a signal
        // that finds the menu gone does nothing.
        engine::Connection id = category->Selected.Connect([self](survival::CraftingCategory* const& c) {
            if (CraftingMenu* menu = self.get()) menu->On_CategorySelected(c);
        });
        m_Listening.emplace_back(category, std::move(id));
    }
}

void CraftingMenu::OnDestroy() { m_Listening.clear(); }

void CraftingMenu::Start() {
    if (engine::Object* highlight = m_SelectionHighlight.get()) {
        survival::CraftingCategory* first = m_Categories.empty() ? nullptr : m_Categories.front().get();
        engine::Object* parent = first ? first->owner()->parent() : nullptr;
        // The copy goes under the first category's parent, or gets a null parent when there is no
        // first category, and stays off until something is selected.
        if (engine::Object* copy = engine().Clone(*highlight, parent)) {
            copy->localScale = {1, 1, 1};
            copy->SwitchOn(false);
            m_SpawnedBackground = copy;
        }
    }
    if (survival::CraftingCategory* first = m_FirstSelected.get()) {
        SelectedCategory.Set(first);
        On_CategorySelected(first);
    }
}

void CraftingMenu::On_CategorySelected(survival::CraftingCategory* category) {
    if (!category) return;
    if (m_SelectionHighlight) {
        if (engine::Object* highlight = m_SpawnedBackground.get()) {
            if (!highlight->isOn()) highlight->SwitchOn(true);
            // First among its siblings, so it is drawn behind the buttons.
            highlight->SetAsFirstSibling();
            highlight->SetPosition(category->owner()->Position());
        }
    }
    if (engine::Text* name = m_CategoryName.get()) name->text = category->m_DisplayName;
    SelectedCategory.Set(category);
}

// Gives an empty string while no category is selected.
std::string CraftingMenu::SelectedCategoryName() const {
    const survival::CraftingCategory* c = SelectedCategory.Get();
    return c ? c->m_DisplayName : std::string();
}

}  // namespace castaway
