#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/PointerEventData.h"

namespace survival {

class InventoryControllerBase;
class ItemCollection;
class SlotBase;

// Moves items between slots by dragging, across every collection: placing, stacking,
// swapping, refusing, and dropping into the world after the player confirms. An item being
// dragged is held here; whatever happens, it ends up in a slot or in the world.
class ItemDragHandler : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ItemDragHandler";
    static void Reflect(engine::TypeBuilder<ItemDragHandler>& t);

    engine::Ref<engine::Object> m_DropPopup;  // asks before an item goes into the world
    float m_DragAlpha = 0.75f;

    ItemDragHandler() = default;
    ItemDragHandler(const ItemDragHandler& o)
        : engine::Component(o), m_DropPopup(o.m_DropPopup), m_DragAlpha(o.m_DragAlpha) {}
    ~ItemDragHandler() override { OnDestroy(); }

    void Start() override;
    void OnDestroy() override;

    // The drop popup's buttons.
    void ConfirmDrop();
    void CancelDrop();

    bool IsDragging() const { return dragged_ != nullptr; }
    bool IsAwaitingDrop() const { return awaitingDrop_; }
    const ItemRecord::Ptr& DraggedItem() const { return dragged_; }
    engine::Object* DragTemplate() const { return template_.get(); }

private:
    struct Subscription {
        engine::Ref<ItemCollection> collection;
        std::array<engine::Connection, 3> ids;
    };
    void OnBeginDrag(const PointerEventData& data, SlotBase& slot, ItemCollection& collection);
    void OnDrag(const PointerEventData& data, SlotBase& slot);
    void OnEndDrag(const PointerEventData& data, SlotBase& slot);
    void DropOnSlot(SlotBase& target, ItemRecord::Ptr item);
    // Back into the source slot when it is empty, else into the source's collection.
    void ReturnToSource(ItemRecord::Ptr item);
    // Into `collection`; what does not fit goes to the empty source slot, then into the world.
    void Keep(const ItemRecord::Ptr& item, ItemCollection* collection);
    void Finish();
    void ShowPopup(bool shown);

    std::vector<Subscription> subscriptions_;
    engine::Ref<InventoryControllerBase> inventory_;
    engine::Connection stateListener_;
    ItemRecord::Ptr dragged_;
    engine::Ref<SlotBase> source_;
    engine::Ref<ItemCollection> sourceCollection_;
    engine::Ref<engine::Object> template_;
    bool awaitingDrop_ = false;
};

}  // namespace survival
