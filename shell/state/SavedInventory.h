#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/state/Constants.h"

namespace engine {
class PrefStore;
}

namespace castaway {

// How the backpack, the hotbar and the worn pieces are laid out in the store, with the writer
// and the reader of that layout side by side. Saved games from every earlier version use these
// keys: they must never change.
class SavedInventory {
public:
    // A collection saved as a packed, numbered list: entry i is the i-th occupied slot, written
    // as its item's name and stack under the key with the decimal index appended.
    struct EntryList {
        std::string_view collection, counterKey, nameKey, quantityKey;
    };
    // A body part's one worn piece: its name, and a counter that says it is worn (the name may
    // outlive the counter, and is read only while the counter is above 0).
    struct WornPart {
        std::string_view collection, nameKey, counterKey;
    };

    static constexpr EntryList kBackpack{"Inventory", Constants::Key::InventorytotalItem,
                                         Constants::Key::InventoryItemName,
                                         Constants::Key::InventoryItemQuantity};
    static constexpr EntryList kHotbar{"Hotbar", Constants::Key::HotBartotalItems,
                                       Constants::Key::HotbarItemName, Constants::Key::HotbarItemQuantity};
    // In the order they are loaded.
    static constexpr std::array<EntryList, 2> kLists{kBackpack, kHotbar};
    static constexpr std::array<WornPart, 4> kWornParts{{
        {"Head Equipment", Constants::Key::HeadItem, Constants::Key::HeadTotalItem},
        {"Torso Equipment", Constants::Key::TorsoItem, Constants::Key::TorsoTotalItem},
        {"Legs Equipment", Constants::Key::LegsItem, Constants::Key::LegsTotalItem},
        {"Feet Equipment", Constants::Key::FeetItem, Constants::Key::FeetTotalItem},
    }};

    // One saved item, as the reader gives it back.
    struct Entry {
        std::string collection;
        std::string item;
        int quantity = 0;
        bool operator==(const Entry&) const = default;
    };

    // --- writer ---

    // Appends one entry to a numbered list at the index its counter holds, or marks the piece
    // of a worn part as worn (the quantity is not kept). A collection of neither kind writes
    // nothing and answers false. Not flushed.
    static bool Write(engine::PrefStore& prefs, std::string_view collection, std::string_view item,
                      int quantity);
    // Forgets both counters and every worn part's counter; the entries stay, unread.
    static void ForgetCounters(engine::PrefStore& prefs);
    // Deletes the entries below both counters and the worn names; the counters stay, so the next
    // load meets empty names (which add nothing) and anything appended lands after them.
    static void DeleteEntries(engine::PrefStore& prefs);

    // --- reader ---

    // The entries of a numbered list below its counter, in order (empty names included).
    static std::vector<Entry> Read(const engine::PrefStore& prefs, const EntryList& list);
    // The worn pieces in body-part order, one each, for the parts whose counter is above 0.
    static std::vector<Entry> ReadWorn(const engine::PrefStore& prefs);
};

}  // namespace castaway
