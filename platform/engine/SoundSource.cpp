/*
 * Tracks what should be heard without producing audio: Play and Stop set a flag, one-shots go to a
 * list, and HeardVolume combines the flag with the engine's shared listener.
 */
#include "platform/engine/SoundSource.h"

#include "platform/engine/Engine.h"

namespace engine {

SoundListener& SoundListener::Of(Engine& engine) { return engine.Statics<SoundListener>(); }

void SoundSource::Reflect(TypeBuilder<SoundSource>& t) {
    t.Field("clip", &SoundSource::clip)
        .Field("volume", &SoundSource::volume)
        .Field("loop", &SoundSource::loop)
        .Field("playOnAwake", &SoundSource::playOnAwake)
        .Op("Play", &SoundSource::Play)
        .Op("Stop", &SoundSource::Stop)
        .Op("PlayOneShot", &SoundSource::PlayOneShot)
        .Op("isPlaying", &SoundSource::isPlaying);
}

void SoundSource::Awake() {
    if (playOnAwake) Play();
}

// An empty clip clears the flag, ending an earlier Play. A switched-off source still sets it, so
// isPlaying turns true once the source is on and enabled.
void SoundSource::Play() { playing_ = !clip.empty(); }

void SoundSource::Stop() { playing_ = false; }

void SoundSource::PlayOneShot(const std::string& oneShotClip) {
    // A switched-off source makes no sound, one-shots included.
    if (!isOnAndEnabled() || oneShotClip.empty()) return;
    // Leaves playing_ alone, so one-shots don't affect isPlaying or HeardVolume.
    oneShots_.push_back(oneShotClip);
}

// Volume 0.5 under a listener at 0.5 gives 0.25; neither factor is clamped.
float SoundSource::HeardVolume() const { return isPlaying() ? volume * SoundListener::Of(engine()).volume : 0; }

void RegisterSoundTypes(TypeRegistry& registry) { registry.Add<SoundSource>(); }

}  // namespace engine
