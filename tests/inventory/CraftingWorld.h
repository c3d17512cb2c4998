#pragma once

#include <string>

#include "platform/survival/ItemCollection.h"
#include "tests/inventory/PlayerWorld.h"

namespace crafttest {

// Items only the crafting tests use: a 5-second recipe of 2 Wood and 1 Stone, and an instant one.
inline const char* kTestItems = R"([
  {"name": "Spike", "displayName": "Spike", "id": 901, "category": "Tools", "icon": 40, "stackSize": 10,
   "worldObject": "item-pickup", "craftable": true, "recipe": {"duration": 5, "ingredients": [["Wood", 2], ["Stone", 1]]}},
  {"name": "Twine", "displayName": "Twine", "id": 902, "category": "Tools", "icon": 41, "stackSize": 10,
   "worldObject": "item-pickup", "craftable": true, "recipe": {"duration": 0, "ingredients": [["Leaves", 1]]}}
])";

// The crafting test scene: the player (with its crafting menu and building wheel) and the
// building saver.
class CraftingWorld : public playertest::PlayerWorld {
public:
    CraftingWorld() : PlayerWorld("crafting-test", kTestItems) {}

    survival::ItemCollection& backpack() {
        return *survival::ItemCollectionRegistry::Find(*engine_, "Inventory");
    }
    int Count(const std::string& item) { return inventory().GetItemCount(item); }
    void Give(const std::string& item, int count) {
        EXPECT_EQ(inventory().AddItem(item, count, "Inventory"), count);
    }
    // The crafting menu takes presses only inside the open inventory.
    void OpenInventory() {
        engine_->RunSeconds(0.6);
        ASSERT_TRUE(inventory().SetState.Try(survival::InventoryState::Normal));
    }
    bool Craft(const std::string& item, int count) { return inventory().CraftItem.Try({def(item), count}); }
    // The object at a path below the player.
    engine::Object* At(const std::string& below) { return engine_->FindByPath("/Player/" + below); }
    template <class T>
    T* Find() {
        return engine_->FindOfType<T>(true);
    }
};

}  // namespace crafttest
