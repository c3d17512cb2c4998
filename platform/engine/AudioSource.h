#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

// A sound emitter on an object. Clips are named; headless it records what it was asked to
// play, and a front-end with sound plays it. Nothing is heard while the listener is paused.
class AudioSource : public Component {
public:
    static constexpr std::string_view TypeName = "AudioSource";
    static void Reflect(TypeBuilder<AudioSource>& t);

    std::string clip;  // what Play plays
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0;  // 0 flat, 1 fully placed in the world
    float minDistance = 1;
    float maxDistance = 500;

    void Play();
    void Stop();
    void Pause();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale);
    void PlayOneShotClip(const std::string& oneShotClip) { PlayOneShot(oneShotClip, 1); }
    bool isPlaying() const { return playing_; }

    // One entry per sound started (Play and one-shots), in order; what a front-end would have played.
    struct Played {
        std::string clip;
        float volume = 1;
        bool oneShot = false;
        bool heard = true;  // false when muted or the listener was paused
    };
    const std::vector<Played>& History() const { return history_; }
    int OneShotCount(std::string_view clipName) const;

    void OnEnable() override;
    void OnDisable() override { playing_ = false; }

private:
    bool Heard() const;
    bool playing_ = false;
    std::vector<Played> history_;
};

}  // namespace engine
