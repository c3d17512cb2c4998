/*
 * Records the clips asked for and works out from engine time how long the source counts as
 * playing: PlayOneShot moves `playingUntil_` later, Stop resets it and isPlaying compares it with
 * the clock.
 */
#include "platform/npckit/VoiceSource.h"

#include "platform/engine/Engine.h"

namespace npckit {

void VoiceSource::Reflect(engine::TypeBuilder<VoiceSource>& t) {
    t.Field("volume", &VoiceSource::volume)
        .Field("pitch", &VoiceSource::pitch)
        .Field("spatialBlend", &VoiceSource::spatialBlend)
        .Field("dopplerLevel", &VoiceSource::dopplerLevel)
        .Field("maxDistance", &VoiceSource::maxDistance)
        .Field("linearRolloff", &VoiceSource::linearRolloff)
        .Field("playOnAwake", &VoiceSource::playOnAwake)
        .Op("Stop", &VoiceSource::Stop)
        .Op("PlayCount", &VoiceSource::PlayCount)
        .Op("LastClip", &VoiceSource::LastClip);
}

// A 3 second clip at pitch 1.5 counts as 2 seconds long; a pitch of 0 or less divides by 1
// instead.
void VoiceSource::PlayOneShot(const SoundClip& clip, float volumeScale) {
    if (!clip) return;
    const double now = owner() ? engine().time.time : 0;
    played_.push_back({clip.name, volume * volumeScale, pitch, now});
    // A clip without a length plays for a moment.
    const double until = now + (clip.length > 0 ? clip.length / (pitch > 0 ? pitch : 1) : 0.1);
    // The end only moves later, so a short clip started during a long one does not cut it off.
    if (until > playingUntil_) playingUntil_ = until;
}

void VoiceSource::Stop() {
    ++stops_;
    playingUntil_ = -1;
}

bool VoiceSource::isPlaying() const { return owner() && playingUntil_ > engine().time.time; }

}  // namespace npckit
