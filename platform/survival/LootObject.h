#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/ItemRecord.h"

namespace survival {

class InventoryControllerBase;

// A box with items in it. Interacting opens the inventory's loot window showing its items;
// what is left in the window when the inventory closes stays in the box for next time.
class LootObject : public InteractableObject {
public:
    static constexpr std::string_view TypeName = "LootObject";
    static void Reflect(engine::TypeBuilder<LootObject>& t);

    std::vector<std::string> m_ItemNames;  // scene data: what the box holds, with
    std::vector<int> m_ItemCounts;         // how many of each
    engine::Ref<engine::Object> m_Cover;   // turned open while the window shows the box
    float m_OpenAngle = -100;              // degrees about the cover's x axis

    LootObject() { m_InteractionText = "Open"; }  // unless the scene says otherwise
    LootObject(const LootObject& o);
    ~LootObject() override { OnDestroy(); }

    void Start() override;
    void OnDestroy() override;

    void OnInteract(EntityEventHandler& player) override;
    // Opens the loot window on this box; false when the inventory refused.
    bool Open();
    bool IsOpen() const { return open_; }
    // Items in the box right now (in the window while it is open).
    int ItemCount(std::string itemName) const;

private:
    void Fill();
    void TakeBack();
    void OnInventoryState();

    std::vector<ItemRecord::Ptr> contents_;
    bool filled_ = false;
    bool open_ = false;
    engine::Ref<InventoryControllerBase> inventory_;
    engine::Connection stateListener_;
};

}  // namespace survival
