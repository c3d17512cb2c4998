#include "app/window/SynthAudio.h"

#include <SDL.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Terrain.h"

namespace castaway::window {

namespace {

constexpr int kRate = 48000;

void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SynthAudio*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace

std::unique_ptr<SynthAudio> SynthAudio::Open(engine::Engine& engine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<SynthAudio> audio(new SynthAudio(engine));
    SDL_AudioSpec want{}, got{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = audio.get();
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (audio->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SynthAudio::~SynthAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SynthAudio::Update() {
    surf_ = engine_.FindOfType<physics::Terrain>() ? 0.08f : 0.0f;
    volume_ = engine_.time.timeScale > 0 && !engine_.app.isPaused ? 1.0f : 0.0f;
}

void SynthAudio::Mix(float* out, int count) {
    const float surf = surf_.load(), volume = volume_.load();
    if (int b = blips_.exchange(0); b > 0) {
        blipLeft_ = kRate / 20;
        blipPhase_ = 0;
    }
    for (int i = 0; i < count; ++i) {
        // Surf: low-passed noise that swells and falls every few seconds.
        noise_ = noise_ * 1664525u + 1013904223u;
        float white = static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
        lowpass_ += 0.02f * (white - lowpass_);
        phase_ += 1.0 / kRate;
        float swell = 0.55f + 0.45f * static_cast<float>(std::sin(phase_ * 2 * M_PI / 7.0));
        float s = lowpass_ * 6 * surf * swell;
        if (blipLeft_ > 0) {
            float env = static_cast<float>(blipLeft_) / (kRate / 20.0f);
            blipPhase_ += 880.0 / kRate;
            s += 0.2f * env * static_cast<float>(std::sin(blipPhase_ * 2 * M_PI));
            --blipLeft_;
        }
        out[i] = s * volume;
    }
}

}  // namespace castaway::window
