#include "inventory/CharacterEquipment.h"

#include "inventory/InventoryController.h"
#include "inventory/StartupItems.h"
#include "platform/engine/Engine.h"
#include "platform/survival/ItemHolderBase.h"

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
    for (auto& piece : m_EquipmentPieces) piece.CorrespondingHolder.reset();
}

void CharacterEquipment::Start() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) {
        engine().log.Error("CharacterEquipment on '" + owner()->Path() +
                           "': there is no inventory controller");
        return;
    }
    inventory_ = inventory;
    listener_ = inventory->EquipmentChanged.AddListener(
        [this](survival::ItemHolderBase* const& holder) { On_EquipmentChanged(holder); });
    LoadSavedEquipment(*inventory);
}

CharacterEquipment::~CharacterEquipment() { OnDestroy(); }

void CharacterEquipment::OnDestroy() {
    if (inventory_) inventory_->EquipmentChanged.RemoveListener(listener_);
    inventory_ = nullptr;
}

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
    HandleUnderwear(holder);
}

void CharacterEquipment::HandleUnderwear(survival::ItemHolderBase*) {
    if (!m_Underwear || m_Underwear->isOn()) return;
    for (const auto& piece : m_EquipmentPieces)
        if (CoversUnderwear(piece.CorrespondingHolder.get())) return;
    m_Underwear->SwitchOn(true);
}

}  // namespace castaway

bool engine::FieldCodec<castaway::EquipmentPiece>::Read(castaway::EquipmentPiece& v, const nlohmann::json& j,
                                                        LoadContext& ctx) {
    if (!j.is_object() || !j.contains("m_ItemName") || !j["m_ItemName"].is_string()) {
        ctx.Fail("expected {\"m_ItemName\": item name, \"m_Object\": object path}, found " + JsonText(j));
        return false;
    }
    v.m_ItemName = j["m_ItemName"].get<std::string>();
    v.CorrespondingHolder.reset();
    if (j.contains("m_Object")) return FieldCodec<Ref<Object>>::Read(v.m_Object, j["m_Object"], ctx);
    return true;
}
