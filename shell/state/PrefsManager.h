#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class PrefStore;
}  // namespace engine

namespace castaway {

// The game's one way to the preference store: the generic accessors, the saved inventory's
// operations, and the store itself for the typed reads and writes the rest of the game needs.
// Holds no state of its own.
class PrefsManager {
public:
    // The store of the running game, or of a component's own engine (its operations may run
    // outside the engine's frame). Game code reaches the store only through here.
    static engine::PrefStore& Store();
    static engine::PrefStore& Store(engine::Engine& engine);

    static inline const std::string locked = "Locked";
    static inline const std::string unLocked = "Unlocked";
    static inline const std::string completed = "Completed";
    static inline const std::string yes = "Yes";
    static inline const std::string no = "No";

    // Holds the flushes of the operations below back while it lives; the outermost scope's end
    // flushes once, so a whole save is one transaction and a kill leaves the store at the last
    // whole save, never part of one.
    class SaveScope {
    public:
        explicit SaveScope(engine::Engine& engine);
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

    private:
        engine::Engine& engine_;
    };

    // The stored int, 0 when the key is absent.
    static int GetValueFromPref(std::string_view key);
    // Stores the int and flushes at once (at the end of a SaveScope), so the value survives the
    // app being killed.
    static void SetValueToPref(std::string_view key, int value);

    // --- saved inventory, hotbar and worn equipment ---

    // Appends one saved entry for the named collection ("Inventory", "Hotbar", or a worn
    // piece for the four equipment collections) and flushes. Other names write nothing.
    static void SaveInvemtoryItems(std::string_view collectionName, std::string_view itemName, int quantity);
    // Forgets every saved entry count and worn-piece counter (the entries stay, unread), then
    // flushes: the start of each whole save.
    static void ClearInventoryPrefs();
    // End of the first island: deletes the saved backpack and hotbar entries and the worn
    // names; the counters stay, so the next load meets empty names and skips them.
    static void ClearInventroy();
    // True once ClearInventroy has run in this game: the saved inventory is the next island's
    // now, and the live collections must not be saved over it when the scene is left.
    static bool SavedInventoryHandedOver();
    // A scene's inventory takes the saved inventory back when it sets itself up.
    static void TakeSavedInventoryBack();
};

}  // namespace castaway
