/*
 * Turns play requests into history entries and a playing flag. Play and PlayOneShot copy the
 * volume and audibility of that moment into the entry, so later changes to mute or the global
 * pause do not alter it. Only Play sets the flag.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>

#include "platform/engine/AudioListener.h"
#include "platform/engine/Engine.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("PlayOneShot", &AudioSource::PlayOneShot)
        .Op("PlayOneShot", &AudioSource::PlayOneShotClip)
        .Op("isPlaying", &AudioSource::isPlaying);
}

// Volume plays no part: an unmuted source at volume 0 still counts as heard.
bool AudioSource::Heard() const { return !mute && !AudioListener::pause(engine()); }

void AudioSource::OnEnable() {
    // Runs on each enabling, so switching the source off and on records the clip again.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Play() {
    if (clip.empty()) return;
    playing_ = true;
    history_.push_back({clip, volume, false, Heard()});
}

void AudioSource::Stop() { playing_ = false; }
void AudioSource::Pause() { playing_ = false; }

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    // A volume of 0.5 with a scale of 0.5 records 0.25. The playing flag stays as it was.
    history_.push_back({oneShotClip, volume * volumeScale, true, Heard()});
}

int AudioSource::OneShotCount(std::string_view clipName) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(),
                                          [&](const Played& p) { return p.oneShot && p.clip == clipName; }));
}

}  // namespace engine
