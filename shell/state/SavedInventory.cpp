/*
 * Translates between inventory entries and preference keys, driven by the kLists and kWornParts
 * tables. Numbered lists are bounded by their counters, which Write advances and both Read and
 * DeleteEntries use as the loop limit. Worn parts have one name each, with the counter acting as a
 * worn flag. Nothing here flushes, so callers choose when a save sticks.
 */
#include "shell/state/SavedInventory.h"

#include "shell/state/SavedLayout.h"

namespace castaway {

bool SavedInventory::Write(engine::PrefStore& prefs, std::string_view collection, std::string_view item,
                           int quantity) {
    for (const EntryList& list : kLists)
        if (collection == list.collection) {
            // The counter is the next free index: at 2, the name and quantity go under index 2,
            // then the counter moves on. Until then Read would not reach the new entry.
            const int i = prefs.GetInt(list.counterKey, 0);
            prefs.SetString(saved::Numbered(list.nameKey, i), item);
            prefs.SetInt(saved::Numbered(list.quantityKey, i), quantity);
            prefs.SetInt(list.counterKey, saved::OneMore(i));
            return true;
        }
    for (const WornPart& part : kWornParts)
        if (collection == part.collection) {
            // One key per body part, so a second piece for the same part replaces the first.
            prefs.SetString(part.nameKey, item);
            prefs.SetInt(part.counterKey, 1);
            return true;
        }
    return false;
}

void SavedInventory::ForgetCounters(engine::PrefStore& prefs) {
    // The hotbar's counter first, as saved games have always been cleared.
    prefs.DeleteKey(kHotbar.counterKey);
    prefs.DeleteKey(kBackpack.counterKey);
    for (const WornPart& part : kWornParts) prefs.DeleteKey(part.counterKey);
}

// Needs the counters to know how many entries to delete, so it must run before ForgetCounters, not
// after.
void SavedInventory::DeleteEntries(engine::PrefStore& prefs) {
    for (const EntryList& list : kLists) {
        const int count = saved::SavedCount(prefs, list.counterKey);
        for (int i = 0; i < count; ++i) {
            prefs.DeleteKey(saved::Numbered(list.nameKey, i));
            prefs.DeleteKey(saved::Numbered(list.quantityKey, i));
        }
    }
    for (const WornPart& part : kWornParts) prefs.DeleteKey(part.nameKey);
}

// Each entry carries its collection's name, the same string Write matches on.
std::vector<SavedInventory::Entry> SavedInventory::Read(const engine::PrefStore& prefs,
                                                        const EntryList& list) {
    std::vector<Entry> entries;
    const int count = saved::SavedCount(prefs, list.counterKey);
    for (int i = 0; i < count; ++i)
        entries.push_back({std::string(list.collection), prefs.GetString(saved::Numbered(list.nameKey, i)),
                           prefs.GetInt(saved::Numbered(list.quantityKey, i), 0)});
    return entries;
}

// The counter alone decides: a part whose name was deleted still yields an entry, with quantity 1.
std::vector<SavedInventory::Entry> SavedInventory::ReadWorn(const engine::PrefStore& prefs) {
    std::vector<Entry> worn;
    for (const WornPart& part : kWornParts)
        if (prefs.GetInt(part.counterKey, 0) > 0)
            worn.push_back({std::string(part.collection), prefs.GetString(part.nameKey), 1});
    return worn;
}

}  // namespace castaway
