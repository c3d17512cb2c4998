/*
 * Forwards preference calls to the store of the engine that is current at the call. The int
 * setter, the entry save and the counter wipe flush before returning, while the end-of-island
 * deletion leaves that to a later flush. The handed-over flag sits in the engine's statics rather
 * than in the store, so it is not saved with the game.
 */
#include "shell/state/PrefsManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "shell/state/SavedInventory.h"

namespace castaway {

engine::PrefStore& PrefsManager::Store() { return Store(engine::Engine::Current()); }

engine::PrefStore& PrefsManager::Store(engine::Engine& engine) { return engine.prefs(); }

int PrefsManager::GetValueFromPref(std::string_view key) { return Store().GetInt(key, 0); }

void PrefsManager::SetValueToPref(std::string_view key, int value) {
    auto& prefs = Store();
    prefs.SetInt(key, value);
    prefs.Flush();
}

void PrefsManager::SaveInvemtoryItems(std::string_view collectionName, std::string_view itemName,
                                      int quantity) {
    auto& prefs = Store();
    SavedInventory::Write(prefs, collectionName, itemName, quantity);
    prefs.Flush();
}

void PrefsManager::ClearInventoryPrefs() {
    auto& prefs = Store();
    SavedInventory::ForgetCounters(prefs);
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
    // The deletion reads the list counters to learn how many entries to remove, so it has to run
    // while they still stand, not after ClearInventoryPrefs.
    SavedInventory::DeleteEntries(Store());
}

}  // namespace castaway
