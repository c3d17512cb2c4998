/*
 * Shows one item's recipe with the amount to craft and how much of each ingredient the backpack
 * holds, and sends the craft request. Inspect, SetAmount and Craft all end in Refresh, which
 * rewrites the panel from m_Item and m_Amount. While the panel is on, Refresh also makes sure the
 * backpack is watched, so a refreshed slot leads back to Refresh and the counts stay current.
 * Whether a request goes through is settled by the decider of the controller's CraftItem.
 */
#include "platform/survival/RecipeInspector.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"

namespace survival {

void RecipeInspector::Reflect(engine::TypeBuilder<RecipeInspector>& t) {
    t.Field("m_ItemName", &RecipeInspector::m_ItemName)
        .Field("m_Description", &RecipeInspector::m_Description)
        .Field("m_Duration", &RecipeInspector::m_Duration)
        .Field("m_Requirements", &RecipeInspector::m_Requirements)
        .Field("m_AmountText", &RecipeInspector::m_AmountText)
        .Field("m_Icon", &RecipeInspector::m_Icon)
        .Field("m_MaxAmount", &RecipeInspector::m_MaxAmount)
        .Field("m_InventoryName", &RecipeInspector::m_InventoryName)
        .Op("Inspect", &RecipeInspector::Inspect)
        .Op("InspectedName", &RecipeInspector::InspectedName)
        .Op("Amount", &RecipeInspector::Amount)
        .Op("SetAmount", &RecipeInspector::SetAmount)
        .Op("IncreaseAmount", &RecipeInspector::IncreaseAmount)
        .Op("DecreaseAmount", &RecipeInspector::DecreaseAmount)
        .Op("CanCraft", &RecipeInspector::CanCraft)
        .Op("Craft", &RecipeInspector::Craft)
        .Op("Refresh", &RecipeInspector::Refresh);
}

// Only the settings are copied; the inspected item, the amount and the backpack watch are not
// taken over.
RecipeInspector::RecipeInspector(const RecipeInspector& o)
    : engine::Component(o),
      m_ItemName(o.m_ItemName),
      m_Description(o.m_Description),
      m_Duration(o.m_Duration),
      m_Requirements(o.m_Requirements),
      m_AmountText(o.m_AmountText),
      m_Icon(o.m_Icon),
      m_MaxAmount(o.m_MaxAmount),
      m_InventoryName(o.m_InventoryName) {}

ItemCollection* RecipeInspector::Backpack() const {
    return ItemCollectionRegistry::Find(
        engine(), InventoryControllerBase::NameOr(engine(), m_InventoryName,
                                                  &InventoryControllerBase::CollectionNames::backpack));
}

// Refresh connects the watch only while the panel is on, so switching it on has to run Refresh
// again.
void RecipeInspector::OnEnable() { Refresh(); }

void RecipeInspector::Watch() {
    ItemCollection* backpack = Backpack();
    // Refresh calls this every time, even from the slot listener itself. Returning for an
    // unchanged backpack keeps listeners from piling up.
    if (backpack == m_Watched.get()) return;
    Unwatch();
    if (!backpack) return;
    m_Watched = backpack;
    m_WatchBackpack = backpack->Slot_Refreshed.Connect([this](SlotBase&) { Refresh(); });
}

void RecipeInspector::Unwatch() {
    m_WatchBackpack.Disconnect();
    // Cleared along with the connection, otherwise Watch would take the same backpack for still
    // watched and not reconnect.
    m_Watched = nullptr;
}

void RecipeInspector::Inspect(const std::string& itemName) {
    InventoryControllerBase* inventory = InventoryControllerBase::Find(engine());
    ItemDatabaseRef db = inventory ? inventory->Database() : nullptr;
    auto item = db ? db->GetItemByName(itemName) : nullptr;
    if (!item) engine().log.Warning("No recipe for '" + itemName + "' to show");
    // An unknown name, or a missing controller or database, passes null on, which empties the
    // panel instead of leaving the previous recipe up.
    InspectItem(std::move(item));
}

void RecipeInspector::InspectItem(std::shared_ptr<const ItemDefinition> item) {
    m_Item = std::move(item);
    // An amount chosen for the previous item doesn't carry over.
    m_Amount = 1;
    Refresh();
}

void RecipeInspector::SetAmount(int amount) {
    // With a maximum of 10, 15 becomes 10 and 0 becomes 1. The inner max keeps the upper bound at
    // 1 or more when m_MaxAmount is zero or negative, since std::clamp needs its bounds in order.
    m_Amount = std::clamp(amount, 1, std::max(1, m_MaxAmount));
    Refresh();
}

// Looks at the recipe and the backpack only. Craft can still be refused when this is true, for
// instance while the inventory is closed or the queue is full.
bool RecipeInspector::CanCraft() const {
    if (!m_Item || !m_Item->IsCraftable) return false;
    const ItemCollection* backpack = Backpack();
    if (!backpack) return false;
    for (const RequiredItem& need : m_Item->Recipe.RequiredItems)
        if (backpack->GetItemCount(need.Name) < need.Amount * m_Amount) return false;
    return true;
}

bool RecipeInspector::Craft() {
    if (!m_Item) return false;
    InventoryControllerBase* inventory = InventoryControllerBase::Find(engine());
    if (!inventory) {
        engine().log.Error("RecipeInspector on '" + object().Path() +
                           "': no inventory controller to craft with");
        return false;
    }
    if (inventory->IsClosed()) {
        // The crafting menu is part of the open inventory.
        engine().log.Warning("Crafting needs the inventory open");
        return false;
    }
    // CanCraft isn't asked here: the decider makes its own checks and reports the reason for a
    // refusal. With QueueContainer deciding, true means the request was queued, not that the items
    // are made.
    const bool taken = inventory->CraftItem.Try(CraftData{m_Item, m_Amount});
    Refresh();
    return taken;
}

void RecipeInspector::Refresh() {
    // The counts follow the backpack for as long as the panel shows them.
    if (isOnAndEnabled()) Watch();
    // A text that isn't set is skipped, so a panel may leave out labels.
    auto set = [](const engine::Ref<engine::Text>& text, std::string value) {
        if (engine::Text* t = text.get()) t->text = std::move(value);
    };
    if (engine::Image* icon = m_Icon.get()) icon->sprite = m_Item ? m_Item->Icon : -1;
    set(m_AmountText, std::to_string(m_Amount));
    if (!m_Item) {
        set(m_ItemName, "");
        set(m_Description, "");
        set(m_Duration, "");
        set(m_Requirements, "");
        return;
    }
    set(m_ItemName, m_Item->DisplayName);
    set(m_Description, m_Item->Descriptions.empty() ? std::string() : m_Item->Descriptions.front());
    set(m_Duration, std::to_string(m_Item->Recipe.Duration) + "s");
    const ItemCollection* backpack = Backpack();
    std::string lines;
    for (const RequiredItem& need : m_Item->Recipe.RequiredItems) {
        if (!lines.empty()) lines += ", ";
        // Without a backpack the requirements are still listed, with 0 held.
        const int held = backpack ? backpack->GetItemCount(need.Name) : 0;
        // Held against needed for the whole amount: 2 Wood per unit, an amount of 3 and 4 held
        // give "Wood 4/6".
        lines += need.Name + " " + std::to_string(held) + "/" + std::to_string(need.Amount * m_Amount);
    }
    set(m_Requirements, lines);
}

}  // namespace survival
