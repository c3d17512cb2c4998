/*
 * Keeps at most one item record and turns each change to it into Updated, so a slot bound to the
 * holder can redraw. The two connections belong to the record held now, so SetItem drops them
 * before it swaps the record and makes them again for the new one.
 */
#include "inventory/ItemHolder.h"

#include <algorithm>

namespace castaway {

ItemHolder::~ItemHolder() { StopListening(); }

void ItemHolder::StartListening() {
    if (!CurrentItem_) return;
    propertyListener_ =
        CurrentItem_->PropertyChanged.Connect([this](const survival::ItemProperty&) { Updated.Send(this); });
    stackListener_ = CurrentItem_->StackChanged.Connect([this] { Updated.Send(this); });
}

void ItemHolder::StopListening() {
    if (!CurrentItem_) return;
    propertyListener_.Disconnect();
    stackListener_.Disconnect();
}

bool ItemHolder::TryAddItem(const std::shared_ptr<const survival::ItemDefinition>& definition, int amount,
                            int& added, const survival::ItemProperties* custom) {
    added = 0;
    // Nothing to add must not leave an empty record behind in an empty holder.
    if (!definition || amount <= 0) return false;
    if (!CurrentItem_) {
        // The record starts at 0, so the code below counts the whole first amount as added.
        CurrentItem_ = survival::ItemRecord::Make(definition, 0, custom);
        StartListening();
    } else if (CurrentItem_->Id() != definition->Id) {
        return false;
    }
    int old = CurrentItem_->CurrentInStack();
    // With 15 held, a StackSize of 20 and 10 offered, next is 20 and added is 5; the other 5 stay
    // with the caller.
    int next = std::min(old + amount, definition->StackSize);
    // The stack message is re-sent as Updated too; the explicit send covers a fresh empty record.
    CurrentItem_->SetCurrentInStack(next);
    added = next - old;
    Updated.Send(this);
    return added > 0;
}

void ItemHolder::SetItem(survival::ItemRecord::Ptr item) {
    StopListening();
    CurrentItem_ = std::move(item);
    StartListening();
    Updated.Send(this);
}

void ItemHolder::RemoveFromStack(int amount, int& removed) {
    removed = 0;
    if (!CurrentItem_ || amount <= 0) return;
    int stack = CurrentItem_->CurrentInStack();
    // Taking 2 of 5 leaves 3. Taking 5 or more empties the holder, and removed is then 5, not the
    // amount asked for.
    if (amount < stack) {
        int next = std::max(0, stack - amount);
        removed = stack - next;
        CurrentItem_->SetCurrentInStack(next);
        Updated.Send(this);
    } else {
        removed = stack;
        SetItem(nullptr);
    }
}

std::vector<std::unique_ptr<ItemHolder>> CreateListOfHolders(int size) {
    std::vector<std::unique_ptr<ItemHolder>> out;
    // A negative size would turn into a huge std::size_t, so it counts as zero.
    out.reserve(static_cast<std::size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) out.push_back(std::make_unique<ItemHolder>());
    return out;
}

}  // namespace castaway
