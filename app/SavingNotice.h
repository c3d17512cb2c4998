#pragma once

#include <string>

namespace engine {
class PrefStore;
}

namespace castaway {

// What the player is told when the store stops taking the game's saves (a full or read-only
// disk), and again when it takes them: once each time, for a front-end to show on screen.
class SavingNotice {
public:
    static constexpr const char* kStopped =
        "Nothing is being saved: the disk refuses the game's writes. Your progress is kept and saved "
        "as soon as it can be.";
    static constexpr const char* kResumed = "Saving works again: your progress is saved.";

    // The text to show when saving stopped or resumed since the last look; empty otherwise.
    std::string Check(const engine::PrefStore& store);

private:
    bool failing_ = false;
};

}  // namespace castaway
