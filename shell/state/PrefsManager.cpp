#include "shell/state/PrefsManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"

namespace castaway {

int PrefsManager::GetValueFromPref(std::string_view key) {
    return engine::Engine::Current().prefs().GetInt(key, 0);
}

void PrefsManager::SetValueToPref(std::string_view key, int value) {
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetInt(key, value);
    prefs.Flush();
}

namespace {

using Key = Constants::Key;

std::string Indexed(std::string_view key, int i) { return std::string(key) + std::to_string(i); }

// Appends an entry at the index the counter holds and moves the counter on.
void AppendEntry(engine::PrefStore& prefs, std::string_view counter, std::string_view nameKey,
                 std::string_view quantityKey, std::string_view itemName, int quantity) {
    int i = prefs.GetInt(counter, 0);
    prefs.SetString(Indexed(nameKey, i), itemName);
    prefs.SetInt(Indexed(quantityKey, i), quantity);
    prefs.SetInt(counter, i + 1);
}

struct WornPart {
    std::string_view collection, nameKey, counterKey;
};
constexpr WornPart kWornParts[] = {
    {"Head Equipment", Key::HeadItem, Key::HeadTotalItem},
    {"Torso Equipment", Key::TorsoItem, Key::TorsoTotalItem},
    {"Legs Equipment", Key::LegsItem, Key::LegsTotalItem},
    {"Feet Equipment", Key::FeetItem, Key::FeetTotalItem},
};

}  // namespace

void PrefsManager::SaveInvemtoryItems(std::string_view collectionName, std::string_view itemName,
                                      int quantity) {
    auto& prefs = engine::Engine::Current().prefs();
    if (collectionName == "Inventory") {
        AppendEntry(prefs, Key::InventorytotalItem, Key::InventoryItemName, Key::InventoryItemQuantity,
                    itemName, quantity);
    } else if (collectionName == "Hotbar") {
        AppendEntry(prefs, Key::HotBartotalItems, Key::HotbarItemName, Key::HotbarItemQuantity, itemName,
                    quantity);
    } else {
        for (const auto& part : kWornParts)
            if (collectionName == part.collection) {
                prefs.SetString(part.nameKey, itemName);
                prefs.SetInt(part.counterKey, 1);
            }
    }
    prefs.Flush();
}

void PrefsManager::ClearInventoryPrefs() {
    auto& prefs = engine::Engine::Current().prefs();
    prefs.DeleteKey(Key::HotBartotalItems);
    prefs.DeleteKey(Key::InventorytotalItem);
    for (const auto& part : kWornParts) prefs.DeleteKey(part.counterKey);
    prefs.Flush();
}

namespace {
struct SavedInventoryState {
    bool handedOver = false;
};
}  // namespace

bool PrefsManager::SavedInventoryHandedOver() {
    return engine::Engine::Current().Statics<SavedInventoryState>().handedOver;
}

void PrefsManager::TakeSavedInventoryBack() {
    engine::Engine::Current().Statics<SavedInventoryState>().handedOver = false;
}

void PrefsManager::ClearInventroy() {
    engine::Engine::Current().Statics<SavedInventoryState>().handedOver = true;
    auto& prefs = engine::Engine::Current().prefs();
    int backpack = prefs.GetInt(Key::InventorytotalItem, 0);
    for (int i = 0; i < backpack; ++i) {
        prefs.DeleteKey(Indexed(Key::InventoryItemName, i));
        prefs.DeleteKey(Indexed(Key::InventoryItemQuantity, i));
    }
    int hotbar = prefs.GetInt(Key::HotBartotalItems, 0);
    for (int i = 0; i < hotbar; ++i) {
        prefs.DeleteKey(Indexed(Key::HotbarItemName, i));
        prefs.DeleteKey(Indexed(Key::HotbarItemQuantity, i));
    }
    for (const auto& part : kWornParts) prefs.DeleteKey(part.nameKey);
}

}  // namespace castaway
