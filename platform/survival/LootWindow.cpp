/*
 * Owns the holders behind the loot collection's slots and moves their items to the backpack on
 * request. Start gets the holders from the inventory and gives the collection plain pointers to
 * them, so Unlink has to clear those pointers from the slots before the holders are freed.
 */
#include "platform/survival/LootWindow.h"

#include "platform/engine/Engine.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"

namespace survival {

void LootWindow::Reflect(engine::TypeBuilder<LootWindow>& t) {
    t.Field("m_Collection", &LootWindow::m_Collection)
        .Field("m_LootSize", &LootWindow::m_LootSize)
        .Op("TakeAll", &LootWindow::TakeAll);
}

LootWindow::~LootWindow() { Unlink(); }

void LootWindow::Start() {
    InventoryControllerBase* inventory = InventoryControllerBase::Find(engine());
    if (!m_Collection || !inventory) {
        engine().log.Warning("LootWindow on '" + owner()->Path() + "' needs a collection and an inventory");
        return;
    }
    holders_ = inventory->MakeHolders(m_LootSize);
    std::vector<ItemHolderBase*> raw;
    for (auto& h : holders_) raw.push_back(h.get());
    m_Collection->Setup(raw);
}

void LootWindow::OnDestroy() { Unlink(); }

void LootWindow::Unlink() {
    // The collection may already be gone, and slots linked to other holders are left alone. A
    // second call, from the destructor after OnDestroy, finds holders_ empty and changes nothing.
    if (ItemCollection* c = m_Collection.get())
        for (SlotBase* s : c->Slots())
            for (auto& h : holders_)
                if (s->GetItemHolder() == h.get()) s->LinkWithHolder(nullptr);
    holders_.clear();
}

int LootWindow::TakeAll() {
    ItemCollection* loot = m_Collection.get();
    InventoryControllerBase* inventory = InventoryControllerBase::Find(engine());
    if (!loot || !inventory || loot->Name() != inventory->collectionNames.loot) return 0;
    int moved = 0;
    for (SlotBase* s : loot->Slots()) {
        ItemHolderBase* holder = s->GetItemHolder();
        if (!holder || !holder->HasItem()) continue;
        ItemRecord::Ptr item = holder->CurrentItem();
        int added = 0;
        inventory->AddItemToCollection(item->Name(), item->CurrentInStack(),
                                       inventory->collectionNames.backpack, added);
        moved += added;
        int removed = 0;
        // Only what the backpack accepted leaves the slot: with 6 of 10 added, 4 stay. The loop
        // goes on, since a later item may still fit.
        holder->RemoveFromStack(added, removed);
    }
    return moved;
}

}  // namespace survival
