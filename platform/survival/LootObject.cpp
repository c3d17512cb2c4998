/*
 * Lends a box's records to the shared loot collection while its window is open and collects them
 * again afterwards. Open fills the box on first use, puts the records into the loot holders and
 * asks the inventory for the loot state. When that state ends, the listener connected in Start
 * takes back whatever the holders then contain. So contents_ is current only while the box is
 * closed; while it is open, the holders are.
 */
#include "platform/survival/LootObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"

namespace survival {

namespace {
ItemCollection* LootCollection(engine::Engine& e) {
    InventoryControllerBase* inventory = InventoryControllerBase::Find(e);
    return inventory ? ItemCollectionRegistry::Find(e, inventory->collectionNames.loot) : nullptr;
}
}  // namespace

void LootObject::Reflect(engine::TypeBuilder<LootObject>& t) {
    t.Base<InteractableObject>();
    t.Field("m_ItemNames", &LootObject::m_ItemNames)
        .Field("m_ItemCounts", &LootObject::m_ItemCounts)
        .Field("m_Cover", &LootObject::m_Cover)
        .Field("m_OpenAngle", &LootObject::m_OpenAngle)
        .Op("Open", &LootObject::Open)
        .Op("IsOpen", &LootObject::IsOpen)
        .Op("ItemCount", &LootObject::ItemCount);
}

// Only scene data is copied. The copy starts closed and unfilled, makes its own records and
// connects its own listener in Start.
LootObject::LootObject(const LootObject& o)
    : InteractableObject(o),
      m_ItemNames(o.m_ItemNames),
      m_ItemCounts(o.m_ItemCounts),
      m_Cover(o.m_Cover),
      m_OpenAngle(o.m_OpenAngle) {}

void LootObject::Start() {
    inventory_ = InventoryControllerBase::Find(engine());
    if (inventory_) stateListener_ = inventory_->State.Connect([this] { OnInventoryState(); });
}

void LootObject::OnDestroy() {
    // The listener captures this, so it must not outlive the object. The destructor comes through
    // here as well.
    stateListener_.Disconnect();
    inventory_ = nullptr;
}

// The scene's item names become records once, when the database is there to make them.
void LootObject::Fill() {
    if (filled_) return;
    InventoryControllerBase* inv = inventory_.get();
    if (!inv || !inv->Database()) return;
    // Set only once a database is found, so an earlier attempt can be repeated. From here on the
    // names are not read into records again.
    filled_ = true;
    for (std::size_t k = 0; k < m_ItemNames.size(); ++k) {
        // A name without a matching count stands for one item.
        int count = k < m_ItemCounts.size() ? m_ItemCounts[k] : 1;
        auto def = inv->Database()->GetItemByName(m_ItemNames[k]);
        if (!def) {
            engine().log.Warning("LootObject on '" + object().Path() + "': no item named '" + m_ItemNames[k] +
                                 "'");
            continue;
        }
        // Stacks larger than the item allows are split over several slots.
        while (count > 0) {
            // With a StackSize of 20, a count of 45 becomes stacks of 20, 20 and 5. The loop
            // relies on StackSize being at least 1.
            int n = std::min(count, def->StackSize);
            contents_.push_back(ItemRecord::Make(def, n));
            count -= n;
        }
    }
}

void LootObject::OnInteract(EntityEventHandler&) { Open(); }

bool LootObject::Open() {
    InventoryControllerBase* inv = inventory_.get();
    ItemCollection* loot = LootCollection(engine());
    if (!inv || !loot || open_ || !m_InteractionEnabled) return false;
    Fill();
    // The window shows exactly this box's records.
    for (int k = 0; k < loot->SlotCount(); ++k) {
        ItemHolderBase* h = loot->HolderAt(k);
        if (!h) continue;
        h->SetItem(static_cast<std::size_t>(k) < contents_.size() ? contents_[static_cast<std::size_t>(k)]
                                                                  : nullptr);
    }
    // Set before the state is asked for, so that an ItemCount call made during the change already
    // reads the holders, where the records now are.
    open_ = true;
    if (!inv->SetState.Try(InventoryState::Loot)) {
        open_ = false;
        // On refusal the records come back out of the shared holders, and the cover has not moved
        // yet.
        TakeBack();
        return false;
    }
    if (engine::Object* cover = m_Cover.get()) cover->localRotation = engine::Quat::Euler(m_OpenAngle, 0, 0);
    FrameworkHooks::Of(engine()).lootOpened.Raise(object());
    return true;
}

void LootObject::TakeBack() {
    ItemCollection* loot = LootCollection(engine());
    if (!loot) return;
    // The old list dates from the opening. Rebuilding it from the holders drops what the player
    // took and keeps what was put in.
    contents_.clear();
    for (int k = 0; k < loot->SlotCount(); ++k) {
        ItemHolderBase* h = loot->HolderAt(k);
        if (!h) continue;
        if (h->HasItem()) contents_.push_back(h->CurrentItem());
        h->SetItem(nullptr);
    }
}

void LootObject::OnInventoryState() {
    // Each box listens to the same inventory, so a closed one ignores the change, and the open one
    // waits until the state is no longer Loot.
    if (!open_ || !inventory_ || inventory_->State.Is(InventoryState::Loot)) return;
    // Cleared first, so a further state change during TakeBack returns early.
    open_ = false;
    TakeBack();
    if (engine::Object* cover = m_Cover.get()) cover->localRotation = engine::Quat::Identity();
    FrameworkHooks::Of(engine()).lootClosed.Raise(object());
}

int LootObject::ItemCount(std::string itemName) const {
    int n = 0;
    if (open_) {
        if (ItemCollection* loot = LootCollection(engine())) return loot->GetItemCount(itemName);
    }
    for (const auto& r : contents_)
        if (r->Name() == itemName) n += r->CurrentInStack();
    // Before the first fill the scene data answers, with the same default of one as in Fill.
    if (!filled_)
        for (std::size_t k = 0; k < m_ItemNames.size(); ++k)
            if (m_ItemNames[k] == itemName) n += k < m_ItemCounts.size() ? m_ItemCounts[k] : 1;
    return n;
}

}  // namespace survival
