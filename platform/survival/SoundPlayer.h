#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace engine {
class Engine;
}

namespace survival {

// A list of clips of which one, picked at random, plays at a time (death cries, chops, steps).
// Headless runs keep what was played, so scripts and tests can hear it.
class SoundPlayer : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SoundPlayer";
    static void Reflect(engine::TypeBuilder<SoundPlayer>& t);

    std::vector<std::string> m_Sounds;
    float m_Volume = 1;

    // Plays a random clip at m_Volume × volumeFactor through the audio source on `source` (this
    // object when none); false when there is nothing to play or the game's sound is paused.
    bool Play(float volumeFactor = 1, engine::Object* source = nullptr);
    bool PlayOnce() { return Play(1); }

    const std::string& LastPlayed() const { return last_; }
    int PlayCount() const { return count_; }

private:
    std::string last_;
    int count_ = 0;
};

}  // namespace survival
