#include "inventory/StartupItems.h"

#include "inventory/InventoryController.h"
#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"

namespace castaway {

namespace {

using Key = Constants::Key;

std::string Indexed(std::string_view key, int i) { return std::string(key) + std::to_string(i); }

void LoadEntries(InventoryController& inventory, std::string_view counter, std::string_view nameKey,
                 std::string_view quantityKey, const std::string& collection) {
    auto& prefs = inventory.engine().prefs();
    int count = prefs.GetInt(counter, 0);
    for (int i = 0; i < count; ++i) {
        int added = 0;
        inventory.AddItemToCollection(prefs.GetString(Indexed(nameKey, i)),
                                      prefs.GetInt(Indexed(quantityKey, i), 0), collection, added);
    }
}

}  // namespace

void StartupItems::Reflect(engine::TypeBuilder<StartupItems>& t) {
    t.Field("m_InventoryItems", &StartupItems::m_InventoryItems)
        .Field("m_HotbarItems", &StartupItems::m_HotbarItems);
}

void StartupItems::Start() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) {
        engine().log.Error("StartupItems on '" + owner()->Path() + "': there is no inventory controller");
        return;
    }
    for (const auto& item : m_InventoryItems) {
        int added = 0;
        inventory->AddItemToCollection(item.m_Name, item.m_Count, "Inventory", added);
        engine().log.Info("OnStart Load Inventory " + std::to_string(added));
    }
    for (const auto& item : m_HotbarItems) {
        int added = 0;
        inventory->AddItemToCollection(item.m_Name, item.m_Count, "Hotbar", added);
    }
    engine().log.Info("Load Inventory from Prefs");
    LoadEntries(*inventory, Key::InventorytotalItem, Key::InventoryItemName, Key::InventoryItemQuantity,
                "Inventory");
    LoadEntries(*inventory, Key::HotBartotalItems, Key::HotbarItemName, Key::HotbarItemQuantity, "Hotbar");
    LoadSavedEquipment(*inventory);
}

void LoadSavedEquipment(InventoryController& inventory) {
    struct Part {
        std::string_view counter, name;
        const char* collection;
    };
    static constexpr Part kParts[] = {
        {Key::HeadTotalItem, Key::HeadItem, "Head Equipment"},
        {Key::TorsoTotalItem, Key::TorsoItem, "Torso Equipment"},
        {Key::LegsTotalItem, Key::LegsItem, "Legs Equipment"},
        {Key::FeetTotalItem, Key::FeetItem, "Feet Equipment"},
    };
    auto& prefs = inventory.engine().prefs();
    for (const auto& part : kParts) {
        if (prefs.GetInt(part.counter, 0) <= 0) continue;
        int added = 0;
        inventory.AddItemToCollection(prefs.GetString(part.name), 1, part.collection, added);
    }
}

}  // namespace castaway

bool engine::FieldCodec<castaway::ItemToAdd>::Read(castaway::ItemToAdd& v, const nlohmann::json& j,
                                                   LoadContext& ctx) {
    if (!j.is_object() || !j.contains("m_Name") || !j["m_Name"].is_string()) {
        ctx.Fail("expected {\"m_Name\": item name, \"m_Count\": count}, found " + JsonText(j));
        return false;
    }
    v.m_Name = j["m_Name"].get<std::string>();
    v.m_Count = 1;
    if (j.contains("m_Count")) {
        if (!j["m_Count"].is_number_integer()) {
            ctx.Fail("m_Count must be a whole number, found " + JsonText(j["m_Count"]));
            return false;
        }
        v.m_Count = j["m_Count"].get<int>();
    }
    return true;
}
