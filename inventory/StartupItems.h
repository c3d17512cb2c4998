#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Registry.h"

namespace castaway {

class InventoryController;

// One start-up item: so many of the item with this name.
struct ItemToAdd {
    std::string m_Name;
    int m_Count = 1;
};

// Fills the collections when the scene starts: the fixed start-up items first, then the
// saved backpack, hotbar and worn pieces.
class StartupItems : public engine::Component {
public:
    static constexpr std::string_view TypeName = "StartupItems";
    static void Reflect(engine::TypeBuilder<StartupItems>& t);

    std::vector<ItemToAdd> m_InventoryItems;
    std::vector<ItemToAdd> m_HotbarItems;

    void Start() override;
};

// Puts the saved worn pieces back: head, torso, legs, feet, each only while its counter is set.
void LoadSavedEquipment(InventoryController& inventory);

}  // namespace castaway

// Start-up items are written {"m_Name": "Axe", "m_Count": 1} in scene data.
template <>
struct engine::FieldCodec<castaway::ItemToAdd> {
    static std::string Name() { return "item to add"; }
    static bool Read(castaway::ItemToAdd& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const castaway::ItemToAdd& v) {
        return v.m_Name + " x" + std::to_string(v.m_Count);
    }
    static bool Parse(castaway::ItemToAdd&, std::string_view, std::string& err) {
        err = "start-up items cannot be set from a text";
        return false;
    }
    static void Remap(castaway::ItemToAdd&, const RemapFn&) {}
};
