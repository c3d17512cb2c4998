#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/ItemHolderBase.h"

namespace survival {
class InventoryControllerBase;
}  // namespace survival

namespace castaway {

// One clothing item with a visual on the character.
struct EquipmentPiece {
    engine::Ref<survival::ItemHolderBase> CorrespondingHolder;  // the holder wearing it, none when off
    std::string m_ItemName;
    engine::Ref<engine::Object> m_Object;
};

// Shows the worn clothes on the player's body and the underwear where nothing covers it;
// at start it puts the saved worn pieces back.
class CharacterEquipment : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CharacterEquipment";
    static void Reflect(engine::TypeBuilder<CharacterEquipment>& t);

    std::vector<EquipmentPiece> m_EquipmentPieces;
    engine::Ref<engine::Object> m_Underwear;  // optional

    CharacterEquipment() = default;
    CharacterEquipment(const CharacterEquipment& o);
    ~CharacterEquipment() override;

    void Start() override;
    void OnDestroy() override;

    void On_EquipmentChanged(survival::ItemHolderBase* holder);
    void HandleUnderwear(survival::ItemHolderBase* holder);

    // Puts one `itemName` on, in the first equipment collection whose free slot takes it: one
    // off the backpack's stack when the backpack holds it, else a new one. The collection's
    // name, or empty with the reason in `why`.
    std::string Wear(const std::string& itemName, std::string& why);

private:
    engine::Ref<survival::InventoryControllerBase> inventory_;
    engine::Connection listener_;
};

}  // namespace castaway

// A piece is written {"m_ItemName": "Leather Helmet", "m_Object": "/Player/Body/Helmet"}.
template <>
struct engine::FieldCodec<castaway::EquipmentPiece> {
    static std::string Name() { return "equipment piece"; }
    static bool Read(castaway::EquipmentPiece& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const castaway::EquipmentPiece& v) {
        return v.m_ItemName + " -> " + FieldCodec<Ref<Object>>::Text(v.m_Object);
    }
    static bool Parse(castaway::EquipmentPiece&, std::string_view, std::string& err) {
        err = "equipment pieces cannot be set from a text";
        return false;
    }
    static void Remap(castaway::EquipmentPiece& v, const RemapFn& map) {
        FieldCodec<Ref<Object>>::Remap(v.m_Object, map);
    }
};
