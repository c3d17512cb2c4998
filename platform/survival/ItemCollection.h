#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/PointerEventData.h"

namespace survival {

class ItemHolderBase;
class SlotBase;

// A named GUI container of item slots ("Inventory", "Hotbar", "Loot"...): the name is its
// object's name. Setting it up with holders binds slot k to holder k, making slots from
// m_SlotTemplate when there are fewer slot widgets than holders. It forwards its slots'
// pointer, drag and selection events to whoever handles items across collections.
class ItemCollection : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ItemCollection";
    static void Reflect(engine::TypeBuilder<ItemCollection>& t);

    engine::Prefab m_SlotTemplate;             // optional: slots made when holders outnumber them
    engine::Ref<engine::Object> m_SlotParent;  // where made slots go; this object when unset

    ItemCollection() = default;
    ItemCollection(const ItemCollection& o)
        : engine::Component(o), m_SlotTemplate(o.m_SlotTemplate), m_SlotParent(o.m_SlotParent) {}
    ~ItemCollection() override;

    const std::string& Name() const;
    void Setup(const std::vector<ItemHolderBase*>& holders);
    // The slots in slot order (bound or not), found among the descendants at set-up.
    std::vector<SlotBase*> Slots() const;
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    SlotBase* GetSlot(int index) const;
    ItemHolderBase* HolderAt(int index) const;

    // Offers the amount to each slot's holder in slot order, subtracting what each took, until
    // nothing remains. True when anything was added; `added` tells how much.
    bool TryAddItem(const std::shared_ptr<const ItemDefinition>& definition, int amount, int& added,
                    const ItemProperties* custom = nullptr);
    // Adds an existing item the same way, its property values kept for any new stack. Returns
    // what did not fit (a new record of the same item), or null when everything went in.
    ItemRecord::Ptr AddRecord(const ItemRecord::Ptr& item);
    // Takes up to `amount` of the named item, slot by slot in slot order.
    void RemoveItem(const std::string& name, int amount, int& removed);
    // Empties the holder that holds this very record; false when none does.
    bool TryRemoveItem(const ItemRecord& item);
    int GetItemCount(const std::string& name) const;

    // The slots' events, with the slot that raised them.
    engine::Signal<const SelectionEventData&, SlotBase&> Slot_Select;
    engine::Signal<const SelectionEventData&, SlotBase&> Slot_Deselect;
    engine::Signal<const PointerEventData&, SlotBase&> Slot_PointerDown;
    engine::Signal<const PointerEventData&, SlotBase&> Slot_PointerUp;
    engine::Signal<const PointerEventData&, SlotBase&> Slot_BeginDrag;
    engine::Signal<const PointerEventData&, SlotBase&> Slot_Drag;
    engine::Signal<const PointerEventData&, SlotBase&> Slot_EndDrag;
    engine::Signal<SlotBase&> Slot_Refreshed;

private:
    struct Bound {
        engine::Ref<SlotBase> slot;
        std::vector<engine::Connection> ids;  // select, deselect, down, up, begin, drag, end, refreshed
    };
    void Unbind();
    void Listen(Bound& b);

    std::vector<Bound> slots_;
};

// Every collection of the running scenes, found by name. Inactive GUI panels count: a closed
// inventory still holds its collections.
class ItemCollectionRegistry {
public:
    static ItemCollection* Find(engine::Engine& engine, std::string_view name);
    static std::vector<ItemCollection*> All(engine::Engine& engine);
};

}  // namespace survival
