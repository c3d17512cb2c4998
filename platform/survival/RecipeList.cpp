/*
 * Keeps a pool of slot widgets filled with the craftable items of the menu's selected category,
 * and passes the item of a pressed slot to the inspector. Awake subscribes to the menu's
 * SelectedCategory; from then on a change of category runs Show, which walks the item database and
 * takes slots by index from SlotAt. Slots are cloned from the template on demand and reused, so a
 * shorter list blanks and switches off the surplus instead of destroying it.
 */
#include "platform/survival/RecipeList.h"

#include "platform/engine/Engine.h"
#include "platform/survival/CraftingCategory.h"
#include "platform/survival/CraftingMenuBase.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/RecipeInspector.h"
#include "platform/survival/RecipeSlot.h"

namespace survival {

void RecipeList::Reflect(engine::TypeBuilder<RecipeList>& t) {
    t.Field("m_Menu", &RecipeList::m_Menu)
        .Field("m_SlotTemplate", &RecipeList::m_SlotTemplate)
        .Field("m_SlotParent", &RecipeList::m_SlotParent)
        .Field("m_Inspector", &RecipeList::m_Inspector)
        .Op("ShownCount", &RecipeList::ShownCount)
        .Op("ShowCount", &RecipeList::ShowCount);
}

// Copies just the wired references. The slots, listeners and rebuild count start fresh, so two
// lists never fill the same slots.
RecipeList::RecipeList(const RecipeList& o)
    : engine::Component(o),
      m_Menu(o.m_Menu),
      m_SlotTemplate(o.m_SlotTemplate),
      m_SlotParent(o.m_SlotParent),
      m_Inspector(o.m_Inspector) {}

void RecipeList::Awake() {
    if (m_SlotTemplate) m_SlotTemplate->SwitchOn(false);
    CraftingMenuBase* menu = m_Menu ? m_Menu.get() : object().GetAbove<CraftingMenuBase>();
    if (!menu) {
        engine().log.Error("RecipeList on '" + object().Path() + "' has no crafting menu to follow");
        return;
    }
    m_Listening = menu;
    m_ListenerId = menu->SelectedCategory.Connect([this](CraftingCategory* const& c) { Show(c); });
    // A category may have been selected before this list woke; it is shown now instead of at the
    // next change.
    if (CraftingCategory* already = menu->SelectedCategory.Get()) Show(already);
}

void RecipeList::OnDestroy() {
    // The listener captures this, so it must not outlive the list.
    m_ListenerId.Disconnect();
    m_SlotListeners.clear();
}

RecipeSlot* RecipeList::SlotAt(std::size_t index) {
    // Show asks for indexes 0, 1, 2 in turn, so a call adds at most one clone. A null result means
    // the template is missing or unusable.
    while (m_Slots.size() <= index) {
        if (!m_SlotTemplate) {
            engine().log.Error("RecipeList on '" + object().Path() + "' has no slot template");
            return nullptr;
        }
        engine::Object* parent = m_SlotParent ? m_SlotParent.get() : owner();
        engine::Object* made = engine().Clone(*m_SlotTemplate, parent);
        auto* slot = made ? made->Get<RecipeSlot>() : nullptr;
        if (!slot) {
            engine().log.Error("RecipeList on '" + object().Path() +
                               "': the slot template has no RecipeSlot");
            if (made) engine().Destroy(made);
            return nullptr;
        }
        m_Slots.emplace_back(slot);
        m_SlotListeners.push_back(
            slot->Selected.Connect([this](RecipeSlot* const& s) { OnSlotSelected(s); }));
    }
    return m_Slots[index].get();
}

void RecipeList::Show(CraftingCategory* category) {
    ++m_Shows;
    std::size_t used = 0;
    InventoryControllerBase* inventory = InventoryControllerBase::Find(engine());
    ItemDatabaseRef db = inventory ? inventory->Database() : nullptr;
    if (category && db) {
        for (const auto& item : db->Items()) {
            if (!item->IsCraftable || !category->Groups(item->Category)) continue;
            RecipeSlot* slot = SlotAt(used);
            if (!slot) break;
            ++used;
            slot->SetItem(item);
            // Named after the item, so a player's press can be written as a path.
            slot->owner()->name = item->Name;
            slot->owner()->SwitchOn(true);
        }
    }
    // With 5 slots made earlier and 3 recipes now, used is 3 and slots 3 and 4 are cleared. With
    // no category or no database used stays 0, which empties the whole list.
    for (std::size_t i = used; i < m_Slots.size(); ++i)
        if (RecipeSlot* slot = m_Slots[i].get()) {
            slot->SetItem(nullptr);
            slot->owner()->name = "Slot";
            slot->owner()->SwitchOn(false);
        }
}

std::vector<RecipeSlot*> RecipeList::Slots() const {
    std::vector<RecipeSlot*> out;
    for (const auto& s : m_Slots)
        if (s && s->Item() && s->owner()->isOn()) out.push_back(s.get());
    return out;
}

void RecipeList::OnSlotSelected(RecipeSlot* slot) {
    if (RecipeInspector* inspector = m_Inspector.get()) inspector->InspectItem(slot->Item());
}

}  // namespace survival
