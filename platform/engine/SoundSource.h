#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

class Engine;

// The one listener of the world: a global volume over every sound (0 silent, 1 full).
struct SoundListener {
    float volume = 1;
    static SoundListener& Of(Engine& engine);
};

// A sound on an object: one clip that plays (and loops), plus short one-shot clips. Headless it
// records what was asked; a front-end with audio plays it at `volume` times the listener's.
class SoundSource : public Component {
public:
    static constexpr std::string_view TypeName = "SoundSource";
    static void Reflect(TypeBuilder<SoundSource>& t);

    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& oneShotClip);
    // Playing, switched on and enabled: what a listener would hear.
    bool isPlaying() const { return playing_ && isOnAndEnabled(); }
    // The volume reaching the listener.
    float HeardVolume() const;
    // Every one-shot clip played so far, oldest first.
    const std::vector<std::string>& oneShots() const { return oneShots_; }

    void Awake() override;

private:
    bool playing_ = false;
    std::vector<std::string> oneShots_;
};

void RegisterSoundTypes(TypeRegistry& registry);

}  // namespace engine
