/*
 * Keeps level unlocks, stars, experience and the sound switch as integers in the preference store,
 * and applies the outcome of rewarded ads to the running game. The progress helpers go through
 * PrefsManager::Store() and cache nothing, so a change shows on the next read. None of them
 * flushes. The player level is worked out from the stored experience on each call. The two ad
 * handlers act on the current engine instead, and both end by setting the time scale to 1.
 */
#include "shell/state/Constants.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "shell/state/PlayerReviver.h"
#include "shell/state/PopupRegistry.h"
#include "shell/state/PrefsManager.h"
#include "shell/state/SavedLayout.h"

namespace castaway {

// The kept values must be read before DeleteAll and written after it. The rated flag is always
// written back, so it exists as 0 even if it was absent before, while consent and age return only
// if they were present.
void Constants::DeletePrefs() {
    auto& prefs = PrefsManager::Store();
    // The consent answer goes back exactly as it was (or stays absent: absent means "not asked").
    auto consent = prefs.Get(Key::isConsentYes);
    // So does the confirmed age: a child's ad requests keep their child-directed treatment.
    auto age = prefs.Get(Key::PlayerAge);
    bool rated = prefs.GetInt(Key::isRated, 0) == 1;
    prefs.DeleteAll();
    prefs.SetInt(Key::isRated, rated ? 1 : 0);
    if (consent) prefs.Set(Key::isConsentYes, *consent);
    if (age) prefs.Set(Key::PlayerAge, *age);
}

bool Constants::IsSound() { return PrefsManager::Store().GetInt(Key::Sound, isSound) != 0; }

void Constants::IsSound(bool on) { PrefsManager::Store().SetInt(Key::Sound, on ? 1 : 0); }

// Level 0 is open without any stored key; for the others an absent key means locked.
bool Constants::isLevelLocked(int level) {
    if (level == 0) return false;
    return PrefsManager::Store().GetInt(saved::Numbered(levelPref, level), 0) == 0;
}

// UnlockNextLevel(2) looks at the key for level 3 and leaves it alone if it is already nonzero, so
// true marks a fresh unlock.
bool Constants::UnlockNextLevel(int level) {
    std::string key = saved::Numbered(levelPref, level + 1);
    if (PrefsManager::Store().GetInt(key, 0) != 0) return false;
    PrefsManager::Store().SetInt(key, 1);
    return true;
}

int Constants::GetLevelStars(int level) {
    return PrefsManager::Store().GetInt(saved::Numbered(levelStarPrefs, level), 0);
}

int Constants::playerXP() { return PrefsManager::Store().GetInt(Key::playerXP, 10); }

void Constants::playerXP(int add) {
    auto& prefs = PrefsManager::Store();
    // Saturate rather than wrap: a huge reward must not turn the total negative.
    const std::int64_t total = static_cast<std::int64_t>(prefs.GetInt(Key::playerXP, 0)) + add;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    prefs.SetInt(Key::playerXP, static_cast<std::int32_t>(std::clamp(total, lo, hi)));
}

// Relies on the thresholds ascending, since the last match wins: 120 experience passes 0, 10 and
// 110 but not 310, giving level 2.
int Constants::playerLevel() {
    int xp = playerXP();
    int level = -1;
    for (std::size_t i = 0; i < playerLevelExperience.size(); ++i)
        if (playerLevelExperience[i] <= xp) level = static_cast<int>(i);
    return level;
}

bool Constants::isXpReached(int level) { return playerLevel() >= level; }

void Constants::RewardedAd(const std::string& _rewardType, int /*_reward*/) {
    engine::Engine& e = engine::Engine::Current();
    // Reward types other games of the family grant; here they only say that the video ended.
    static constexpr std::array<std::string_view, 9> kLoggedOnly{"Levels",       "Double",       "Ammo",
                                                                 "PrimaryOne",   "SecondaryOne", "PrimaryTwo",
                                                                 "SecondaryTwo", "Continue",     "Cash"};
    // Matching is case-sensitive: "continue" revives the player, while "Continue" is only logged.
    if (_rewardType == "continue") {
        if (PlayerReviver* reviver = PlayerReviver::Find(e))
            reviver->GrantContinue();
        else
            e.log.Warning("A continue reward arrived with no death handler to revive the player");
    } else if (std::find(kLoggedOnly.begin(), kLoggedOnly.end(), _rewardType) != kLoggedOnly.end()) {
        e.log.Info("Video Complete" + _rewardType);
    }
    // Runs for unknown types too, and after GrantContinue, so it overrides any time scale set
    // during the revive.
    e.time.timeScale = 1;
}

void Constants::RewardedAdFailedShow(const std::string& _rewardType, int /*_reward*/, bool UserClosedAd) {
    engine::Engine& e = engine::Engine::Current();
    if (_rewardType == "cash") {
        // UserClosedAd only chooses the text; without a registry the same text goes to the error
        // log.
        std::string text =
            UserClosedAd ? "Watch complete Ad To Get Reward" : "Ads Not Avaiable Try Agiain Later";
        if (PopupRegistry* popups = PopupRegistry::Find(e))
            popups->ShowPopup("popup", "Oops", text, false);
        else
            e.log.Error("No popup registry is present to show \"Oops\": " + text);
    }
    e.time.timeScale = 1;
}

}  // namespace castaway
