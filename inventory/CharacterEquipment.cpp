/*
 * Keeps the clothes on the character's body in step with the equipment holders. Start connects to
 * the inventory's equipment signal and replays what is already worn through the same handler, so
 * both paths switch visuals alike. Each piece remembers the holder that wears it, which is how a
 * later change in that holder takes the visual off. Wear works from the other side: it only fills
 * a slot and leaves the visuals to the handler.
 */
#include "inventory/CharacterEquipment.h"

#include "inventory/InventoryController.h"
#include "inventory/StartupItems.h"
#include "platform/engine/Engine.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"

namespace castaway {

namespace {
const std::string kDisableUnderwear = "Disable Underwear";

bool CoversUnderwear(const survival::ItemHolderBase* holder) {
    return holder && holder->HasItem() && holder->CurrentItem()->HasProperty(kDisableUnderwear);
}
}  // namespace

void CharacterEquipment::Reflect(engine::TypeBuilder<CharacterEquipment>& t) {
    t.Field("m_EquipmentPieces", &CharacterEquipment::m_EquipmentPieces)
        .Field("m_Underwear", &CharacterEquipment::m_Underwear);
}

CharacterEquipment::CharacterEquipment(const CharacterEquipment& o)
    : engine::Component(o), m_EquipmentPieces(o.m_EquipmentPieces), m_Underwear(o.m_Underwear) {
    // A remembered holder belongs to what the original wears, so the copy starts with none. The
    // listener is not copied either; the copy's own Start connects it.
    for (auto& piece : m_EquipmentPieces) piece.CorrespondingHolder.reset();
}

void CharacterEquipment::Start() {
    InventoryController* inventory = InventoryController::Find(engine());
    if (!inventory) {
        engine().log.Error("CharacterEquipment on '" + owner()->Path() +
                           "': there is no inventory controller");
        return;
    }
    inventory_ = inventory;
    // The callback holds a bare this, so it must be disconnected before the component goes.
    listener_ = inventory->EquipmentChanged.Connect(
        [this](survival::ItemHolderBase* const& holder) { On_EquipmentChanged(holder); });
    // What is already worn (put on before this first frame) shows too.
    for (const auto& name : inventory->m_EquipmentList)
        if (survival::ItemCollection* part = survival::ItemCollectionRegistry::Find(engine(), name))
            for (survival::SlotBase* s : part->Slots())
                if (s->HasItem()) On_EquipmentChanged(s->GetItemHolder());
    // The listener is connected by now, so changes signalled while saved pieces go on reach the
    // handler too.
    LoadSavedEquipment(*inventory);
}

// Covers a component destroyed without an earlier OnDestroy call.
CharacterEquipment::~CharacterEquipment() { OnDestroy(); }

void CharacterEquipment::OnDestroy() {
    listener_.Disconnect();
    inventory_ = nullptr;
}

// Handles putting on, taking off and swapping in one pass. If a holder goes from a helmet to
// boots, the helmet piece no longer matches by name but still remembers that holder, so it goes
// off, while the boots piece goes on.
void CharacterEquipment::On_EquipmentChanged(survival::ItemHolderBase* holder) {
    for (auto& piece : m_EquipmentPieces) {
        if (holder && holder->HasItem() && holder->CurrentItem()->Name() == piece.m_ItemName) {
            piece.CorrespondingHolder = holder;
            if (piece.m_Object) piece.m_Object->SwitchOn(true);
            if (m_Underwear && CoversUnderwear(holder)) m_Underwear->SwitchOn(false);
        } else if (holder && holder == piece.CorrespondingHolder.get()) {
            piece.CorrespondingHolder.reset();
            if (piece.m_Object) piece.m_Object->SwitchOn(false);
        }
    }
    // This must follow the loop, because it reads the holders the loop has just updated.
    HandleUnderwear(holder);
}

void CharacterEquipment::HandleUnderwear(survival::ItemHolderBase*) {
    if (!m_Underwear || m_Underwear->isOn()) return;
    // One covering piece is enough to keep the underwear off.
    for (const auto& piece : m_EquipmentPieces)
        if (CoversUnderwear(piece.CorrespondingHolder.get())) return;
    m_Underwear->SwitchOn(true);
}

std::string CharacterEquipment::Wear(const std::string& itemName, std::string& why) {
    InventoryController* inventory = InventoryController::Find(engine());
    if (!inventory || !inventory->Database()) return why = "there is no inventory with an item database", "";
    auto definition = inventory->Database()->GetItemByName(itemName);
    if (!definition) return why = "no item named \"" + itemName + "\"", "";
    survival::ItemRecord::Ptr item;
    survival::ItemHolderBase* from = nullptr;
    if (auto* backpack = survival::ItemCollectionRegistry::Find(engine(), "Inventory"))
        for (survival::SlotBase* s : backpack->Slots())
            if (s->HasItem() && s->CurrentItem()->Name() == itemName) {
                from = s->GetItemHolder();
                item = s->CurrentItem();
                break;
            }
    if (!item) item = survival::ItemRecord::Make(definition, 1);
    // Collections are tried in list order, and only slot 0 of each. An occupied slot is passed
    // over, never swapped.
    for (const auto& name : inventory->m_EquipmentList) {
        survival::ItemCollection* part = survival::ItemCollectionRegistry::Find(engine(), name);
        survival::SlotBase* s = part ? part->GetSlot(0) : nullptr;
        if (!s || !s->GetItemHolder() || s->HasItem() || !s->AllowsItem(*item)) continue;
        // From a stack of 5, one is removed and a clone of 1 is worn, leaving 4. A single item
        // moves as the record itself, so its old holder is emptied first.
        if (from && item->CurrentInStack() > 1) {
            int removed = 0;
            from->RemoveFromStack(1, removed);
            item = item->Clone(1);
        } else if (from) {
            from->SetItem(nullptr);
        }
        s->GetItemHolder()->SetItem(item);
        return name;
    }
    // The backpack is untouched on this path, since items are taken out only after a slot is
    // found.
    return why = "no free equipment slot takes \"" + itemName + "\"", "";
}

}  // namespace castaway
