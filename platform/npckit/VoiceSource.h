#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"
#include "platform/npckit/SoundClip.h"

namespace npckit {

// A positional sound source on a character: footsteps, lines, shots. Headless it keeps every
// one-shot it was asked to play (clip, volume, pitch) and whether it was stopped; a desktop
// front-end makes them heard.
class VoiceSource : public engine::Component {
public:
    static constexpr std::string_view TypeName = "VoiceSource";
    static void Reflect(engine::TypeBuilder<VoiceSource>& t);

    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;
    float dopplerLevel = 1;
    float maxDistance = 500;
    bool linearRolloff = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool playOnAwake = true;

    struct Played {
        std::string clip;
        float volume;
        float pitch;
        double time;
    };

    void PlayOneShot(const SoundClip& clip, float volumeScale = 1);
    void Stop();
    // Something was played and has not been stopped or run out.
    bool isPlaying() const;
    const std::vector<Played>& played() const { return played_; }
    int PlayCount() const { return static_cast<int>(played_.size()); }
    std::string LastClip() const { return played_.empty() ? std::string() : played_.back().clip; }
    int StopCount() const { return stops_; }

private:
    std::vector<Played> played_;
    double playingUntil_ = -1;
    int stops_ = 0;
};

}  // namespace npckit
