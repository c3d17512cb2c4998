/*
 * Keeps one pause flag and one volume per engine rather than per listener. The static accessors
 * share that record, and the two component methods forward to them so the registry can call them
 * by name.
 */
#include "platform/engine/AudioListener.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

namespace {
struct AudioStatics {
    bool paused = false;
    float volume = 1;
};
}  // namespace

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) {
    t.Op("PauseAll", &AudioListener::PauseAll).Op("SetGlobalVolume", &AudioListener::SetGlobalVolume);
}

bool AudioListener::pause(Engine& engine) { return engine.Statics<AudioStatics>().paused; }
void AudioListener::SetPause(Engine& engine, bool paused) { engine.Statics<AudioStatics>().paused = paused; }
float AudioListener::volume(Engine& engine) { return engine.Statics<AudioStatics>().volume; }
void AudioListener::SetVolume(Engine& engine, float value) {
    // Out-of-range values are clamped: 1.5 is stored as 1.
    engine.Statics<AudioStatics>().volume = std::clamp(value, 0.0f, 1.0f);
}
void AudioListener::PauseAll(bool paused) { SetPause(engine(), paused); }
void AudioListener::SetGlobalVolume(float value) { SetVolume(engine(), value); }

}  // namespace engine
