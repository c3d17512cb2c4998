#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/survival/ItemHolderBase.h"

namespace castaway {

// Holds at most one item behind a slot. While it holds one it re-sends the item's stack and
// property changes as Updated, and stops listening once the item leaves.
class ItemHolder final : public survival::ItemHolderBase {
public:
    ItemHolder() = default;
    ~ItemHolder() override;

    const survival::ItemRecord::Ptr& CurrentItem() const override { return CurrentItem_; }

    bool TryAddItem(const std::shared_ptr<const survival::ItemDefinition>& definition, int amount, int& added,
                    const survival::ItemProperties* custom = nullptr) override;
    void SetItem(survival::ItemRecord::Ptr item) override;
    void RemoveFromStack(int amount, int& removed) override;

private:
    void StartListening();
    void StopListening();

    survival::ItemRecord::Ptr CurrentItem_;
    engine::Connection propertyListener_;
    engine::Connection stackListener_;
};

// `size` new empty holders.
std::vector<std::unique_ptr<ItemHolder>> CreateListOfHolders(int size);

}  // namespace castaway
