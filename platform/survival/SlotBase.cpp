/*
 * Answers a slot's current item through its holder; an unbound slot has none.
 */
#include "platform/survival/SlotBase.h"

#include "platform/survival/ItemHolderBase.h"

namespace survival {

ItemRecord::Ptr SlotBase::CurrentItem() const {
    ItemHolderBase* holder = GetItemHolder();
    return holder ? holder->CurrentItem() : nullptr;
}

}  // namespace survival
