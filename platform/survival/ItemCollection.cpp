/*
 * Binds a collection's GUI slots to item holders and moves items through them. Setup fills slots_,
 * and adding, removing and counting then walk that one vector in slot order, reaching a record
 * through its slot and that slot's holder. Either link can be null, so both are checked on the
 * way. What the slots raise is raised again on the collection's own signals. Lookup by name runs
 * on a list cached per engine, rebuilt when the engine's counters move.
 */
#include "platform/survival/ItemCollection.h"

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"

namespace survival {

void ItemCollection::Reflect(engine::TypeBuilder<ItemCollection>& t) {
    t.Field("m_SlotTemplate", &ItemCollection::m_SlotTemplate)
        .Field("m_SlotParent", &ItemCollection::m_SlotParent)
        .Op("GetItemCount", &ItemCollection::GetItemCount)
        .Op("SlotCount", &ItemCollection::SlotCount);
}

// The handlers made in Listen capture this collection, so they are disconnected before it goes.
ItemCollection::~ItemCollection() { Unbind(); }

const std::string& ItemCollection::Name() const { return owner()->name; }

// Entries whose slot is gone are left out, so positions in this list can differ from the indices
// GetSlot and HolderAt take.
std::vector<SlotBase*> ItemCollection::Slots() const {
    std::vector<SlotBase*> out;
    for (auto& b : slots_)
        if (SlotBase* s = b.slot.get()) out.push_back(s);
    return out;
}

// Null for an index out of range and also for an entry whose slot is gone; SlotCount still counts
// such an entry.
SlotBase* ItemCollection::GetSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<std::size_t>(index)].slot.get();
}

ItemHolderBase* ItemCollection::HolderAt(int index) const {
    SlotBase* s = GetSlot(index);
    return s ? s->GetItemHolder() : nullptr;
}

// Drops the connections and the list only. The slots keep the holders they were linked with.
void ItemCollection::Unbind() {
    for (auto& b : slots_)
        for (engine::Connection& c : b.ids) c.Disconnect();
    slots_.clear();
}

// Needs a live slot in `b`. The handlers capture the collection and not `b`, because slots_ may
// reallocate while Setup is still appending and would leave a reference to `b` dangling.
void ItemCollection::Listen(Bound& b) {
    SlotBase* s = b.slot.get();
    b.ids.clear();
    b.ids.push_back(
        s->E_Select.Connect([this](const SelectionEventData& d, SlotBase& x) { Slot_Select.Raise(d, x); }));
    b.ids.push_back(s->E_Deselect.Connect(
        [this](const SelectionEventData& d, SlotBase& x) { Slot_Deselect.Raise(d, x); }));
    b.ids.push_back(s->PointerDown.Connect(
        [this](const PointerEventData& d, SlotBase& x) { Slot_PointerDown.Raise(d, x); }));
    b.ids.push_back(
        s->PointerUp.Connect([this](const PointerEventData& d, SlotBase& x) { Slot_PointerUp.Raise(d, x); }));
    b.ids.push_back(
        s->BeginDrag.Connect([this](const PointerEventData& d, SlotBase& x) { Slot_BeginDrag.Raise(d, x); }));
    b.ids.push_back(
        s->Drag.Connect([this](const PointerEventData& d, SlotBase& x) { Slot_Drag.Raise(d, x); }));
    b.ids.push_back(
        s->EndDrag.Connect([this](const PointerEventData& d, SlotBase& x) { Slot_EndDrag.Raise(d, x); }));
    b.ids.push_back(s->Refreshed.Connect([this](SlotBase* const& x) { Slot_Refreshed.Raise(*x); }));
}

// Can be called again: the old connections go first, so no event is forwarded twice.
void ItemCollection::Setup(const std::vector<ItemHolderBase*>& holders) {
    Unbind();
    std::vector<SlotBase*> found;
    owner()->GetAllBelow<SlotBase>(found, true);
    engine::Object* parent = m_SlotParent ? m_SlotParent.get() : owner();
    // With 3 slots found and 5 holders, k runs over 3 and 4 and makes "Slot3" and "Slot4".
    if (found.size() < holders.size() && m_SlotTemplate) {
        for (std::size_t k = found.size(); k < holders.size(); ++k) {
            engine::Object* made = engine().Clone(*m_SlotTemplate.root, parent);
            made->name = "Slot" + std::to_string(k);
            SlotBase* s = made->Get<SlotBase>();
            if (!s) {
                engine().log.Error("Slot template '" + m_SlotTemplate.name + "' of collection '" + Name() +
                                   "' has no slot");
                // The useless clone is removed, and the loop ends because the same template would
                // fail for the remaining holders too.
                engine().Destroy(made);
                break;
            }
            found.push_back(s);
        }
    }
    if (found.size() < holders.size())
        engine().log.Warning("Collection '" + Name() + "' has " + std::to_string(found.size()) +
                             " slots for " + std::to_string(holders.size()) + " holders");
    // Slots beyond the number of holders are listed and listened to as well.
    for (SlotBase* s : found) {
        slots_.push_back({s, {}});
        Listen(slots_.back());
    }
    // Stops at the shorter list: with 8 slots and 5 holders, the links of slots 5 to 7 are not
    // touched. Listening came first, so anything a slot raises while being linked is already
    // forwarded.
    for (std::size_t k = 0; k < holders.size() && k < found.size(); ++k) found[k]->LinkWithHolder(holders[k]);
}

bool ItemCollection::TryAddItem(const std::shared_ptr<const ItemDefinition>& definition, int amount,
                                int& added, const ItemProperties* custom) {
    added = 0;
    // A null definition or an amount of 0 or less adds nothing and returns false.
    if (!definition || amount <= 0) return false;
    int remaining = amount;
    for (auto& b : slots_) {
        if (remaining <= 0) break;
        SlotBase* s = b.slot.get();
        ItemHolderBase* holder = s ? s->GetItemHolder() : nullptr;
        if (!holder) continue;
        int took = 0;
        // The holder's own result is ignored; `took` alone drives the sums. Offering 25 to holders
        // that take 10, 10 and 5 leaves 15, 5, then 0.
        holder->TryAddItem(definition, remaining, took, custom);
        remaining -= took;
        added += took;
    }
    // True for a partial add too, so a caller that needs everything placed must compare `added`
    // with the amount.
    return added > 0;
}

// The record itself is not put into a slot: holders get its definition, count and properties. A
// stack of 25 with 20 placed returns a clone of 5. A null item also returns null, just like a
// complete fit.
ItemRecord::Ptr ItemCollection::AddRecord(const ItemRecord::Ptr& item) {
    if (!item) return nullptr;
    int added = 0;
    TryAddItem(item->DefinitionPtr(), item->CurrentInStack(), added, &item->Properties());
    int rest = item->CurrentInStack() - added;
    return rest > 0 ? item->Clone(rest) : nullptr;
}

void ItemCollection::RemoveItem(const std::string& name, int amount, int& removed) {
    removed = 0;
    for (auto& b : slots_) {
        if (removed >= amount) break;
        SlotBase* s = b.slot.get();
        ItemHolderBase* holder = s ? s->GetItemHolder() : nullptr;
        if (!holder || !holder->HasItem() || holder->CurrentItem()->Name() != name) continue;
        int gave = 0;
        // Asks only for what is still owed: for 7, a stack of 5 gives 5 and the next is asked for
        // 2. If the stacks run out, `removed` stays below `amount`.
        holder->RemoveFromStack(amount - removed, gave);
        removed += gave;
    }
}

// Compares addresses, so another stack of the same item is never taken by mistake. The holder may
// have had the last pointer to the record; a caller that uses `item` afterwards must hold its own.
bool ItemCollection::TryRemoveItem(const ItemRecord& item) {
    for (auto& b : slots_) {
        SlotBase* s = b.slot.get();
        ItemHolderBase* holder = s ? s->GetItemHolder() : nullptr;
        if (holder && holder->CurrentItem().get() == &item) {
            holder->SetItem(nullptr);
            return true;
        }
    }
    return false;
}

// Adds up stack sizes, not slots: stacks of 10 and 4 count as 14.
int ItemCollection::GetItemCount(const std::string& name) const {
    int count = 0;
    for (auto& b : slots_) {
        SlotBase* s = b.slot.get();
        ItemHolderBase* holder = s ? s->GetItemHolder() : nullptr;
        if (holder && holder->HasItem() && holder->CurrentItem()->Name() == name)
            count += holder->CurrentItem()->CurrentInStack();
    }
    return count;
}

namespace {

// Every collection as last found, kept until the engine's objects change: players and windows
// ask for collections by name often, and a walk over every object each time grows with the
// scene (thousands of objects, one walk per drag handler, per detection, per pickup).
struct CollectionIndex {
    // What the list was found under: the engine's structure, and how many collections (and
    // components of no registered type, which may be collections too) had joined.
    std::array<std::uint64_t, 3> seen{~std::uint64_t{0}, 0, 0};
    std::vector<engine::Ref<ItemCollection>> all;
};

// The list lives in the engine's statics and a later call may clear and refill it, so don't keep
// the reference across other lookups.
const std::vector<engine::Ref<ItemCollection>>& Indexed(engine::Engine& engine) {
    auto& index = engine.Statics<CollectionIndex>();
    const std::array<std::uint64_t, 3> now{
        engine.structureVersion(), engine.joinedOfType(engine.registry.Find(ItemCollection::TypeName)),
        engine.joinedOfType(nullptr)};
    // One differing counter is enough for a rebuild.
    if (index.seen != now) {
        index.all.clear();
        for (ItemCollection* c : engine.FindAllOfType<ItemCollection>(true)) index.all.emplace_back(c);
        index.seen = now;
    }
    return index.all;
}

}  // namespace

// Names are compared at each call, so a renamed object is found without a rebuild. If two
// collections share a name, the first in the list wins.
ItemCollection* ItemCollectionRegistry::Find(engine::Engine& engine, std::string_view name) {
    for (const auto& ref : Indexed(engine))
        if (ItemCollection* c = ref.get(); c && c->Name() == name) return c;
    return nullptr;
}

std::vector<ItemCollection*> ItemCollectionRegistry::All(engine::Engine& engine) {
    std::vector<ItemCollection*> out;
    for (const auto& ref : Indexed(engine))
        if (ItemCollection* c = ref.get()) out.push_back(c);
    return out;
}

}  // namespace survival
