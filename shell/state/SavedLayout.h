#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "platform/engine/PrefStore.h"

namespace castaway::saved {

// The numbering every saved list uses: the key, the decimal index without padding, then what
// the list is of (the building pieces' type name), all run together.
inline std::string Numbered(std::string_view key, long long index, std::string_view suffix = {}) {
    std::string text(key);
    text += std::to_string(index);
    text += suffix;
    return text;
}

// A stored count one up. A store may hold any 32-bit number (an edited or damaged one, or a
// very long game); at the largest the count stays there rather than wrap into negatives.
inline int OneMore(int count) { return count == std::numeric_limits<int>::max() ? count : count + 1; }

// How many entries a saved list's counter says it holds. No game saves anywhere near the bound;
// a store that claims more is damaged, and reading it must not stall the load.
inline constexpr int kMostEntries = 10000;
inline int SavedCount(const engine::PrefStore& prefs, std::string_view counterKey) {
    return std::clamp(prefs.GetInt(counterKey, 0), 0, kMostEntries);
}

}  // namespace castaway::saved
