#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/survival/AttemptEvent.h"
#include "platform/survival/CraftData.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/ItemDatabase.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/ObservableValue.h"

namespace engine {
class Engine;
}

namespace survival {

class Anvil;
class ItemHolderBase;
class LootObject;
class SlotBase;
class SmeltingStation;

enum class InventoryState { Closed = 0, Normal = 1, Loot = 2, Furnace = 3, Anvil = 4 };

// What the framework (GUI, drag handling, pickups, loot, crafting queue, furnaces) needs of
// the scene's one inventory controller. The game provides it (castaway::InventoryController).
class InventoryControllerBase : public engine::Component {
public:
    ObservableValue<InventoryState> State{InventoryState::Closed};
    AttemptEvent<InventoryState> SetState;
    AttemptEvent<SmeltingStation*> OpenFurnace;
    AttemptEvent<SmeltingStation*> OpenCampfire;
    AttemptEvent<LootObject*> OpenLootContainer;
    AttemptEvent<Anvil*> OpenAnvil;
    AttemptEvent<CraftData> CraftItem;
    // An equipment holder changed (item in, out, stack or property).
    EventMessage<ItemHolderBase*> EquipmentChanged;

    // The collections the framework moves items into and out of, as the game names them: the
    // backpack (pick-ups, mined, looted and smelted items, crafting), the hotbar (the item in
    // hand) and the loot window's. Empty until the game's controller names them.
    struct CollectionNames {
        std::string backpack, hotbar, loot;
    };
    CollectionNames collectionNames;

    bool IsClosed() const { return State.Is(InventoryState::Closed); }

    virtual const ItemDatabaseRef& Database() const = 0;
    virtual bool AddItemToCollection(int itemId, int amount, const std::string& collectionName,
                                     int& added) = 0;
    virtual bool AddItemToCollection(const std::string& itemName, int amount,
                                     const std::string& collectionName, int& added) = 0;
    // Count of the item in the backpack only.
    virtual int GetItemCount(const std::string& itemName) = 0;
    virtual void RemoveItems(const std::string& itemName, int amount) = 0;
    virtual bool TryRemoveItem(const ItemRecord::Ptr& item) = 0;
    // Puts the item into the world in front of the camera; `parentSlot` (may be none) is emptied.
    virtual bool Try_DropItem(const ItemRecord::Ptr& item, SlotBase* parentSlot) = 0;
    virtual std::vector<ItemHolderBase*> GetEquipmentHolders() = 0;
    // New empty holders of the game's kind, for collections the framework fills (loot).
    virtual std::vector<std::unique_ptr<ItemHolderBase>> MakeHolders(int count) = 0;
    virtual void UpdatePrefsInventory() = 0;

    // The running scene's controller (inactive objects included), cached; null when none.
    static InventoryControllerBase* Find(engine::Engine& engine);
    // `own` when a component names its collection itself, else the running scene's controller's
    // name for that role (empty without a controller).
    static std::string NameOr(engine::Engine& engine, const std::string& own,
                              std::string CollectionNames::*role);

protected:
    // Makes this the cached instance (called when a controller is created).
    void RegisterInstance();
};

}  // namespace survival
