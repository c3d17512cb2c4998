/*
 * Fills the collections by item and collection name through the controller's AddItemToCollection,
 * first from the lists set on the component, then from the preference store. Nothing is cleared
 * between the two passes, so saved entries come on top of the fixed ones. The worn pieces have
 * their own function, which needs only a controller.
 */
#include "inventory/StartupItems.h"

#include "inventory/InventoryController.h"
#include "platform/engine/Engine.h"
#include "shell/state/PrefsManager.h"
#include "shell/state/SavedInventory.h"

namespace castaway {

namespace {

void AddEntries(InventoryController& inventory, const std::vector<SavedInventory::Entry>& entries) {
    for (const auto& entry : entries) {
        // The call reports its count through this; it is dropped here.
        int added = 0;
        inventory.AddItemToCollection(entry.item, entry.quantity, entry.collection, added);
    }
}

}  // namespace

void StartupItems::Reflect(engine::TypeBuilder<StartupItems>& t) {
    t.Field("m_InventoryItems", &StartupItems::m_InventoryItems)
        .Field("m_HotbarItems", &StartupItems::m_HotbarItems);
}

void StartupItems::Start() {
    // Without a controller the saved items are not read either.
    InventoryController* inventory = InventoryController::Find(engine());
    if (!inventory) {
        engine().log.Error("StartupItems on '" + owner()->Path() + "': there is no inventory controller");
        return;
    }
    for (const auto& item : m_InventoryItems) {
        int added = 0;
        inventory->AddItemToCollection(item.m_Name, item.m_Count,
                                       std::string(SavedInventory::kBackpack.collection), added);
        engine().log.Info("OnStart Load Inventory " + std::to_string(added));
    }
    for (const auto& item : m_HotbarItems) {
        int added = 0;
        inventory->AddItemToCollection(item.m_Name, item.m_Count,
                                       std::string(SavedInventory::kHotbar.collection), added);
    }
    engine().log.Info("Load Inventory from Prefs");
    // A fixed 1 and a saved 3 of one item in the same collection make two calls, asking for 4 in
    // all.
    for (const auto& list : SavedInventory::kLists)
        AddEntries(*inventory, SavedInventory::Read(PrefsManager::Store(inventory->engine()), list));
    LoadSavedEquipment(*inventory);
}

void LoadSavedEquipment(InventoryController& inventory) {
    AddEntries(inventory, SavedInventory::ReadWorn(PrefsManager::Store(inventory.engine())));
}

}  // namespace castaway
