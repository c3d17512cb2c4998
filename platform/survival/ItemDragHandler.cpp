/*
 * Carries one stack at a time between slots, following the pointer. Start connects to the
 * collections' drag signals; OnBeginDrag lifts a stack into dragged_, OnDrag moves its picture,
 * and OnEndDrag either drops it on a slot or opens a popup that ConfirmDrop or CancelDrop settles.
 * A lifted stack is in no holder, so a path that ends the drag must hand it on before Finish
 * clears the shared state. ReturnToSource and Keep are the fallbacks when the intended place won't
 * take it.
 */
#include "platform/survival/ItemDragHandler.h"

#include "platform/engine/Engine.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"

namespace survival {

namespace {

// The slot under the pointer: the hovered object or its nearest ancestor with a working slot.
// Drag copies carry a switched-off slot and are skipped.
SlotBase* SlotUnder(engine::Object* hovered) {
    // With nothing hovered the loop doesn't run, and OnEndDrag takes the null as a drop outside
    // the slots.
    for (engine::Object* o = hovered; o; o = o->parent())
        if (auto* s = o->Get<SlotBase>(); s && s->enabled()) return s;
    return nullptr;
}

}  // namespace

void ItemDragHandler::Reflect(engine::TypeBuilder<ItemDragHandler>& t) {
    t.Field("m_DropPopup", &ItemDragHandler::m_DropPopup)
        .Field("m_DragAlpha", &ItemDragHandler::m_DragAlpha)
        .Op("ConfirmDrop", &ItemDragHandler::ConfirmDrop)
        .Op("CancelDrop", &ItemDragHandler::CancelDrop)
        .Op("IsDragging", &ItemDragHandler::IsDragging)
        .Op("IsAwaitingDrop", &ItemDragHandler::IsAwaitingDrop);
}

// Connects to the collections that exist at this moment. Only the begin handler needs to know its
// collection; it is remembered in sourceCollection_ for the rest of the drag.
void ItemDragHandler::Start() {
    for (ItemCollection* c : ItemCollectionRegistry::All(engine())) {
        Subscription s;
        s.collection = c;
        s.ids = {
            c->Slot_BeginDrag.Connect(
                [this, c](const PointerEventData& d, SlotBase& slot) { OnBeginDrag(d, slot, *c); }),
            c->Slot_Drag.Connect([this](const PointerEventData& d, SlotBase& slot) { OnDrag(d, slot); }),
            c->Slot_EndDrag.Connect(
                [this](const PointerEventData& d, SlotBase& slot) { OnEndDrag(d, slot); }),
        };
        subscriptions_.push_back(std::move(s));
    }
    inventory_ = InventoryControllerBase::Find(engine());
    // Closing the inventory mid-drag puts the item back rather than leaving it in the air.
    if (inventory_)
        stateListener_ = inventory_->State.Connect([this](const InventoryState& s) {
            if (s != InventoryState::Closed || !dragged_) return;
            // CancelDrop returns the stack and also hides the popup, which isn't open in the other
            // case.
            if (awaitingDrop_) {
                CancelDrop();
            } else {
                ReturnToSource(std::move(dragged_));
                Finish();
            }
            // The close saved before the stack was back in its slot: save it with the stack.
            if (inventory_) inventory_->UpdatePrefsInventory();
        });
}

// The state listener captures this handler, so it is cut off here along with the drag
// subscriptions.
void ItemDragHandler::OnDestroy() {
    subscriptions_.clear();
    stateListener_.Disconnect();
    inventory_ = nullptr;
}

void ItemDragHandler::OnBeginDrag(const PointerEventData& data, SlotBase& slot, ItemCollection& collection) {
    // There is one set of drag state, so a new drag is ignored until the current one, popup
    // included, is over.
    if (dragged_ || awaitingDrop_) return;
    if (!inventory_ || inventory_->IsClosed() || !slot.HasItem()) return;
    ItemHolderBase* holder = slot.GetItemHolder();
    ItemRecord::Ptr item = holder->CurrentItem();
    if (data.splitKeyHeld && item->CurrentInStack() > 1) {
        // Rounds down: of 7, 3 are lifted and 4 stay. Stacks of 1 are excluded above, so both
        // parts hold at least 1.
        int taken = item->CurrentInStack() / 2;
        dragged_ = item->Clone(taken);
        item->SetCurrentInStack(item->CurrentInStack() - taken);
    } else {
        // A whole stack moves as the same record, and `item` keeps it alive while the holder is
        // emptied.
        dragged_ = item;
        holder->SetItem(nullptr);
    }
    source_ = &slot;
    sourceCollection_ = &collection;
    template_ = slot.GetDragTemplate(*dragged_, m_DragAlpha);
    // Places the picture at once instead of at the next move. It must follow the assignment of
    // source_, which OnDrag compares with the slot.
    OnDrag(data, slot);
}

void ItemDragHandler::OnDrag(const PointerEventData& data, SlotBase& slot) {
    // Ignores other slots, and leaves the picture where it is while the popup waits for an answer.
    if (!dragged_ || awaitingDrop_ || source_.get() != &slot) return;
    if (engine::Object* t = template_.get()) t->SetPosition({data.position.x, data.position.y, 0});
}

void ItemDragHandler::OnEndDrag(const PointerEventData& data, SlotBase& slot) {
    if (!dragged_ || awaitingDrop_ || source_.get() != &slot) return;
    SlotBase* target = SlotUnder(data.hovered);
    if (!target) {
        // No Finish here: the stack stays in dragged_ until the popup is answered or the inventory
        // closes.
        awaitingDrop_ = true;
        ShowPopup(true);
        return;
    }
    DropOnSlot(*target, std::move(dragged_));
    // Must come after DropOnSlot, which still reads source_ and sourceCollection_.
    Finish();
}

// Takes over the item and settles it in one of four ways: into an empty slot, merged into a stack
// of the same item, swapped with a different one, or sent back.
void ItemDragHandler::DropOnSlot(SlotBase& target, ItemRecord::Ptr item) {
    ItemHolderBase* targetHolder = target.GetItemHolder();
    if (!targetHolder) {
        engine().log.Error("You tried to drop an item over a Slot which is not linked with any holder.");
        ReturnToSource(std::move(item));
        return;
    }
    if (!target.AllowsItem(*item)) {
        ReturnToSource(std::move(item));
        return;
    }
    if (!targetHolder->HasItem()) {
        targetHolder->SetItem(std::move(item));
        return;
    }
    ItemRecord::Ptr targetItem = targetHolder->CurrentItem();
    const ItemDefinition& def = item->Definition();
    // With a stack size of 20, dropping 8 on 15 adds 5 and leaves 3. Those go back to the source
    // if it is empty; after a split it usually isn't, and Keep tries the target's collection.
    if (targetItem->Id() == item->Id() && def.StackSize > 1 && targetItem->CurrentInStack() < def.StackSize) {
        int added = 0;
        targetHolder->TryAddItem(item->DefinitionPtr(), item->CurrentInStack(), added);
        int rest = item->CurrentInStack() - added;
        if (rest <= 0) return;
        ItemRecord::Ptr restItem = item->Clone(rest);
        ItemHolderBase* sourceHolder = source_ ? source_->GetItemHolder() : nullptr;
        if (sourceHolder && !sourceHolder->HasItem())
            sourceHolder->SetItem(std::move(restItem));
        else
            Keep(restItem, target.Parent());
        return;
    }
    // A swap needs the source to accept the target's item and to be empty. After a split the
    // source can still hold the rest, so the dragged part goes to Keep instead.
    SlotBase* source = source_.get();
    if (!source || !source->AllowsItem(*targetItem)) {
        ReturnToSource(std::move(item));
        return;
    }
    ItemHolderBase* sourceHolder = source->GetItemHolder();
    if (sourceHolder && !sourceHolder->HasItem()) {
        sourceHolder->SetItem(targetItem);
        targetHolder->SetItem(std::move(item));
    } else {
        Keep(item, sourceCollection_.get());
    }
}

// An occupied source, as after a split, sends the item to Keep, which offers it to the whole
// source collection.
void ItemDragHandler::ReturnToSource(ItemRecord::Ptr item) {
    if (!item) return;
    ItemHolderBase* sourceHolder = source_ ? source_->GetItemHolder() : nullptr;
    if (sourceHolder && !sourceHolder->HasItem()) {
        sourceHolder->SetItem(std::move(item));
        return;
    }
    Keep(item, sourceCollection_.get());
}

// Tries the collection, then the empty source slot, then the world, and logs an error if all fail.
// AddRecord returns only what didn't fit, so the later steps deal with that rest alone; without a
// collection it is the whole item.
void ItemDragHandler::Keep(const ItemRecord::Ptr& item, ItemCollection* collection) {
    ItemRecord::Ptr rest = collection ? collection->AddRecord(item) : item;
    if (!rest) return;
    ItemHolderBase* sourceHolder = source_ ? source_->GetItemHolder() : nullptr;
    if (sourceHolder && !sourceHolder->HasItem()) {
        sourceHolder->SetItem(std::move(rest));
        return;
    }
    if (inventory_ && inventory_->Try_DropItem(rest, nullptr)) {
        engine().log.Warning("No room for " + std::to_string(rest->CurrentInStack()) + " '" + rest->Name() +
                             "': dropped into the world");
        return;
    }
    engine().log.Error("No room for " + std::to_string(rest->CurrentInStack()) + " '" + rest->Name() +
                       "' and it cannot be dropped: it is lost");
}

void ItemDragHandler::ConfirmDrop() {
    if (!awaitingDrop_) return;
    // Emptying dragged_ first makes the inventory listener do nothing if the state changes to
    // Closed during the drop, so the stack can't be returned as well.
    ItemRecord::Ptr item = std::move(dragged_);
    if (!inventory_ || !inventory_->Try_DropItem(item, nullptr)) Keep(item, sourceCollection_.get());
    ShowPopup(false);
    Finish();
}

// Does nothing unless the popup is waiting, so it can't interrupt a drag in progress.
void ItemDragHandler::CancelDrop() {
    if (!awaitingDrop_) return;
    ReturnToSource(std::move(dragged_));
    if (SlotBase* s = source_.get()) s->Refresh();
    ShowPopup(false);
    Finish();
}

// Lets go of dragged_ without placing it, so callers must have handed the stack on before.
void ItemDragHandler::Finish() {
    if (engine::Object* t = template_.get()) engine().Destroy(t);
    template_ = nullptr;
    dragged_ = nullptr;
    source_ = nullptr;
    sourceCollection_ = nullptr;
    awaitingDrop_ = false;
}

void ItemDragHandler::ShowPopup(bool shown) {
    if (engine::Object* p = m_DropPopup.get()) p->SwitchOn(shown);
}

}  // namespace survival
