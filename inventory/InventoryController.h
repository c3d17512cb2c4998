#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/ItemHolder.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/HealthEventData.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"

namespace castaway {

class PlayerEventHandler;

// The scene's one inventory controller: makes the holders behind the GUI collections, adds,
// counts, removes and drops items, opens and closes the inventory, wears equipment down when
// the player is hurt, empties everything on the player's death and writes the saved inventory.
class InventoryController : public survival::InventoryControllerBase {
public:
    static constexpr std::string_view TypeName = "InventoryController";
    static void Reflect(engine::TypeBuilder<InventoryController>& t);

    // --- scene data ---
    survival::ItemDatabaseRef m_ItemDatabase;
    int m_InventorySize = 24;
    int m_HotbarSize = 6;
    std::vector<std::string> m_EquipmentList;
    engine::Vec3 m_DropOffset{0, 0, 0.8f};
    float m_DropAngularFactor = 150;
    float m_DropSpeed = 8;

    // --- set at creation ---
    engine::Ref<PlayerEventHandler> m_Player;
    std::vector<engine::Ref<survival::ItemCollection>> m_AllCollections;
    float m_LastTimeToggledInventory = 0;
    std::vector<std::unique_ptr<ItemHolder>> m_InventoryCollection;
    std::vector<std::unique_ptr<ItemHolder>> m_HotbarCollection;
    std::vector<std::unique_ptr<ItemHolder>> m_EquipmentHolders;

    InventoryController();
    // A copy (the player made from its template) takes the scene data only; it sets itself
    // up when it is created.
    InventoryController(const InventoryController& o);
    ~InventoryController() override;

    // The scene's controller, cached; null when there is none.
    static InventoryController* Find(engine::Engine& engine);

    void Awake() override;
    void OnDestroy() override;
    // The inventory is saved when the app pauses or quits and when its scene is left, so an
    // item crafted or picked up since the last open or close is not lost.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // --- what the framework and the game call ---
    const survival::ItemDatabaseRef& Database() const override { return m_ItemDatabase; }
    bool AddItemToCollection(int itemId, int amount, const std::string& collectionName, int& added) override;
    bool AddItemToCollection(const std::string& itemName, int amount, const std::string& collectionName,
                             int& added) override;
    int GetItemCount(const std::string& itemName) override;
    void RemoveItems(const std::string& itemName, int amount) override;
    bool TryRemoveItem(const survival::ItemRecord::Ptr& item) override;
    bool Try_DropItem(const survival::ItemRecord::Ptr& item, survival::SlotBase* parentSlot) override;
    std::vector<survival::ItemHolderBase*> GetEquipmentHolders() override;
    std::vector<std::unique_ptr<survival::ItemHolderBase>> MakeHolders(int count) override;
    void UpdatePrefsInventory() override;
    bool TryChange_State(survival::InventoryState state);

    // --- for buttons, scripts and the console ---
    // Adds by name and answers how many went in.
    int AddItem(const std::string& itemName, int amount, const std::string& collectionName);
    // Requests a state by number (0 closed, 1 normal, 2 loot, 3 furnace, 4 anvil).
    bool RequestState(int state);
    bool IsClosedNow() const { return IsClosed(); }
    int CurrentState() const { return static_cast<int>(State.Get()); }
    bool IsSetUp() const { return setUp_; }

private:
    bool SetUpCollection(const std::string& name, const std::vector<std::unique_ptr<ItemHolder>>& holders);
    survival::ItemCollection* FindCollection(const std::string& name) const;
    bool AddToNamedCollection(const std::shared_ptr<const survival::ItemDefinition>& definition, int amount,
                              survival::ItemCollection* collection, int& added);
    void SaveCollection(const std::string& name);
    void RemoveItemsFromCollection(const std::string& name);
    void OnChanged_PlayerHealth(const survival::HealthEventData& data);
    void On_PlayerDeath();
    void ForgetPlayer();
    void SaveOnLeaving();

    bool setUp_ = false;
    // After the player's death the collections stand empty until the scene restarts: that is
    // not the inventory to keep, so leaving, pausing and quitting save nothing then.
    bool emptiedByDeath_ = false;
    engine::Connection sceneLeavingListener_;
    engine::Connection healthListener_;
    engine::Connection deathListener_;
    std::vector<engine::Connection> equipmentListeners_;  // one per worn-equipment holder
    std::vector<engine::Ref<survival::ItemCollection>> boundCollections_;
};

}  // namespace castaway
