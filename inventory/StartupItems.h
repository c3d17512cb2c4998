#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"
#include "platform/engine/StructFields.h"

namespace castaway {

class InventoryController;

// One start-up item: so many of the item with this name, written {"m_Name": "Axe", "m_Count": 1}.
struct ItemToAdd {
    static constexpr std::string_view TypeName = "item to add";
    static void Reflect(engine::StructBuilder<ItemToAdd>& s) {
        using Need = engine::StructBuilder<ItemToAdd>::Need;
        s.Field("m_Name", &ItemToAdd::m_Name, Need::Required).Field("m_Count", &ItemToAdd::m_Count);
    }
    static std::string Text(const ItemToAdd& v) { return v.m_Name + " x" + std::to_string(v.m_Count); }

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
