#pragma once

#include "platform/engine/Ref.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/ItemDefinition.h"
#include "platform/survival/ItemRecord.h"

namespace survival {

// What the framework's collections, slots and drag handling need of the holder behind each
// slot. The game provides the holder (castaway::ItemHolder); a holder holds at most one item.
// Slots keep a Ref to it, since the owner of the holders may go first when a scene ends.
class ItemHolderBase : public engine::Trackable {
public:
    ItemHolderBase() = default;
    ItemHolderBase(const ItemHolderBase&) = delete;
    ItemHolderBase& operator=(const ItemHolderBase&) = delete;
    ~ItemHolderBase() override = default;

    // Sent after every change of the held item, its stack or one of its properties.
    EventMessage<ItemHolderBase*> Updated;

    virtual const ItemRecord::Ptr& CurrentItem() const = 0;
    bool HasItem() const { return CurrentItem() != nullptr; }

    // Adds up to `amount` of the definition; `added` tells how many went in.
    virtual bool TryAddItem(const std::shared_ptr<const ItemDefinition>& definition, int amount, int& added,
                            const ItemProperties* custom = nullptr) = 0;
    // Replaces the held item (none empties the holder).
    virtual void SetItem(ItemRecord::Ptr item) = 0;
    virtual void RemoveFromStack(int amount, int& removed) = 0;
};

}  // namespace survival
