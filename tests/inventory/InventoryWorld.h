#pragma once

#include <string>

#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"
#include "tests/inventory/PlayerWorld.h"

namespace invtest {

using playertest::ReadText;

// The inventory test scene: the player alone on the ground.
class InventoryWorld : public playertest::PlayerWorld {
public:
    explicit InventoryWorld(const std::string& extraItems = "[]")
        : PlayerWorld("inventory-test", extraItems) {}

    survival::ItemCollection& collection(const std::string& name) {
        auto* c = survival::ItemCollectionRegistry::Find(*engine_, name);
        EXPECT_TRUE(c) << name;
        return *c;
    }
    survival::SlotBase& slot(const std::string& name, int k) { return *collection(name).GetSlot(k); }
    survival::ItemRecord::Ptr item(const std::string& name, int k) { return slot(name, k).CurrentItem(); }
    // Straight into one slot's holder, the way a drag would leave it.
    survival::ItemRecord::Ptr Put(const std::string& name, int k, const std::string& itemName,
                                  int count = 1) {
        auto record = survival::ItemRecord::Make(def(itemName), count);
        slot(name, k).GetItemHolder()->SetItem(record);
        return record;
    }
    // Waits past the toggle interval, then asks for the state.
    bool Request(survival::InventoryState state) {
        engine_->RunSeconds(0.6);
        return inventory().SetState.Try(state);
    }
    // "Name xCount" of a slot, or "empty".
    std::string Holds(const std::string& name, int k) {
        auto i = item(name, k);
        return i ? i->Name() + " x" + std::to_string(i->CurrentInStack()) : "empty";
    }
};

}  // namespace invtest
