#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/Signal.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/PointerEventData.h"

namespace engine {
class Object;
}

namespace survival {

class ItemCollection;
class ItemHolderBase;

// What the framework's collections and drag handling need of a slot widget. The game
// provides the slot (castaway::Slot); collections find slots among their descendants.
class SlotBase : public engine::Selectable {
public:
    // How the front-end draws the slot's frame.
    enum class Look { Normal, Selected, Disabled };

    EventMessage<SlotBase*> Refreshed;
    engine::Signal<const SelectionEventData&, SlotBase&> E_Select;
    engine::Signal<const SelectionEventData&, SlotBase&> E_Deselect;
    engine::Signal<const PointerEventData&, SlotBase&> PointerDown;
    engine::Signal<const PointerEventData&, SlotBase&> PointerUp;
    engine::Signal<const PointerEventData&, SlotBase&> BeginDrag;
    engine::Signal<const PointerEventData&, SlotBase&> Drag;
    engine::Signal<const PointerEventData&, SlotBase&> EndDrag;

    SlotBase() = default;
    // A copy (a slot made from a template) starts unbound and without listeners.
    SlotBase(const SlotBase& o) : engine::Selectable(o), look(o.look) {}

    virtual ItemHolderBase* GetItemHolder() const = 0;
    virtual ItemCollection* Parent() const = 0;
    virtual bool AllowsItem(const ItemRecord& item) const = 0;
    virtual void LinkWithHolder(ItemHolderBase* holder) = 0;
    virtual void Refresh() = 0;
    // A copy of the slot's look for dragging `item`; the caller owns and destroys it.
    virtual engine::Object* GetDragTemplate(const ItemRecord& item, float alpha) = 0;

    // The event system's entry points; front-ends and scenario commands call them.
    virtual void OnSelect(const SelectionEventData& data) = 0;
    virtual void OnDeselect(const SelectionEventData& data) = 0;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;

    ItemRecord::Ptr CurrentItem() const;
    bool HasItem() const { return CurrentItem() != nullptr; }

    Look look = Look::Normal;
};

}  // namespace survival
