/*
 * Reaches the preference store through whichever engine is current at the call, so callers need
 * not pass one in.
 */
#include "shell/PrefsManager.h"

#include "platform/engine/Engine.h"

namespace castaway {

int PrefsManager::GetValueFromPref(std::string_view key) {
    return engine::Engine::Current().prefs().GetInt(key, 0);
}

void PrefsManager::SetValueToPref(std::string_view key, int value) {
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetInt(key, value);
    prefs.Flush();
}

}  // namespace castaway
