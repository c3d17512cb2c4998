#pragma once

#include <string>
#include <string_view>

namespace castaway {

// The generic accessors of the preference store. Holds no state of its own.
class PrefsManager {
public:
    static inline const std::string locked = "Locked";
    static inline const std::string unLocked = "Unlocked";
    static inline const std::string completed = "Completed";
    static inline const std::string yes = "Yes";
    static inline const std::string no = "No";

    // The stored int, 0 when the key is absent.
    static int GetValueFromPref(std::string_view key);
    // Stores the int and flushes at once, so the value survives the app being killed.
    static void SetValueToPref(std::string_view key, int value);
};

}  // namespace castaway
