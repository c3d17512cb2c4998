/*
 * Picks a random clip, records it and plays it through an audio source if there is one.
 */
#include "platform/survival/SoundPlayer.h"

#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/survival/Random.h"

namespace survival {

void SoundPlayer::Reflect(engine::TypeBuilder<SoundPlayer>& t) {
    t.Field("m_Sounds", &SoundPlayer::m_Sounds)
        .Field("m_Volume", &SoundPlayer::m_Volume)
        .Op("PlayOnce", &SoundPlayer::PlayOnce)
        .Op("LastPlayed", &SoundPlayer::LastPlayed)
        .Op("PlayCount", &SoundPlayer::PlayCount);
}

bool SoundPlayer::Play(float volumeFactor, engine::Object* source) {
    // Must precede the pick, which indexes straight into m_Sounds.
    if (m_Sounds.empty() || engine::AudioListener::pause(engine())) return false;
    int pick = Random::Of(engine()).Index(0, static_cast<int>(m_Sounds.size()));
    // Recorded before the audio source is looked up, so a play counts and answers true even on an
    // object without one.
    last_ = m_Sounds[static_cast<std::size_t>(pick)];
    ++count_;
    engine::Object* from = source ? source : owner();
    if (auto* audio = from->Get<engine::AudioSource>()) audio->PlayOneShot(last_, m_Volume * volumeFactor);
    return true;
}

}  // namespace survival
