/*
 * Wraps the engine's preference store and decides when its writes are flushed. Each saving
 * operation writes first, then flushes unless a SaveScope is open on that engine. The open-scope
 * count and the handed-over flag live in the engine's Statics, not in the store, so neither is
 * saved with the game.
 */
#include "shell/state/PrefsManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "shell/state/SavedInventory.h"

namespace castaway {

namespace {
struct SaveScopes {
    int open = 0;
};

// Checks the current engine's count, so a scope opened on another engine does not hold this flush
// back.
void FlushUnlessInScope(engine::Engine& engine) {
    if (engine.Statics<SaveScopes>().open == 0) engine.prefs().Flush();
}
}  // namespace

PrefsManager::SaveScope::SaveScope(engine::Engine& engine) : engine_(engine) {
    ++engine_.Statics<SaveScopes>().open;
}

// With two nested scopes the count goes 2, 1, 0 and only the last step flushes. The engine must
// outlive the scope.
PrefsManager::SaveScope::~SaveScope() {
    if (--engine_.Statics<SaveScopes>().open == 0) engine_.prefs().Flush();
}

engine::PrefStore& PrefsManager::Store() { return Store(engine::Engine::Current()); }

engine::PrefStore& PrefsManager::Store(engine::Engine& engine) { return engine.prefs(); }

int PrefsManager::GetValueFromPref(std::string_view key) { return Store().GetInt(key, 0); }

void PrefsManager::SetValueToPref(std::string_view key, int value) {
    engine::Engine& engine = engine::Engine::Current();
    Store(engine).SetInt(key, value);
    FlushUnlessInScope(engine);
}

void PrefsManager::SaveInvemtoryItems(std::string_view collectionName, std::string_view itemName,
                                      int quantity) {
    engine::Engine& engine = engine::Engine::Current();
    SavedInventory::Write(Store(engine), collectionName, itemName, quantity);
    FlushUnlessInScope(engine);
}

void PrefsManager::ClearInventoryPrefs() {
    engine::Engine& engine = engine::Engine::Current();
    SavedInventory::ForgetCounters(Store(engine));
    FlushUnlessInScope(engine);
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

// Raises the flag and deletes the entries without flushing; the deletions stick with a later
// flush.
void PrefsManager::ClearInventroy() {
    engine::Engine::Current().Statics<SavedInventoryState>().handedOver = true;
    SavedInventory::DeleteEntries(Store());
}

}  // namespace castaway
