/*
 * Builds sounds from sine waves and noise and mixes them on SDL's audio thread. Update, on the
 * game's thread, compares the history of each source with the count it remembered, queues new
 * one-shots in pending_ and replaces loops_. Mix, called by the device, moves pending_ into
 * voices_ and fills the buffer. The mutex covers pending_ and loops_, surf_ and volume_ cross over
 * as atomics, and the remaining mixing state belongs to Mix alone.
 */
#include "app/window/SynthAudio.h"

#include <SDL.h>

#include <cmath>
#include <functional>

#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Terrain.h"

namespace castaway::window {

namespace {

constexpr int kRate = 48000;
constexpr double kTwoPi = 6.283185307179586;

void Callback(void* self, Uint8* stream, int bytes) {
    // SDL counts the buffer in bytes: 4096 bytes are 1024 mono float samples.
    static_cast<SynthAudio*>(self)->Mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(sizeof(float)));
}

bool Has(const std::string& lower, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

}  // namespace

// Lowering the name first makes "Chop" and "chop" hash alike. The remainder of 0 to 659 gives
// pitches from 220 to 879 Hz.
SynthAudio::Voice SynthAudio::VoiceFor(const std::string& clip, float volume) {
    std::string lower;
    for (char c : clip) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Voice v;
    // The same clip always sounds the same: its name picks the pitch.
    v.frequency = 220.0f + static_cast<float>(std::hash<std::string>{}(lower) % 660);
    v.volume = volume;
    v.noise = Has(
        lower, {"step", "hit", "chop", "fire", "wood", "axe", "punch", "swing", "wave", "splash", "crack"});
    v.seconds = v.noise ? 0.12f : 0.3f;
    if (Has(lower, {"scream", "horror", "roar", "death"})) v.seconds = 0.9f;
    return v;
}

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
    // The last 0 allows no changes to the wanted format, so SDL converts for the hardware and Mix
    // can count on mono floats at kRate.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (audio->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A device opens paused; the callback starts running from here, once the object is fully
    // built.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SynthAudio::~SynthAudio() {
    // Closing ends the callback before the members it uses are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SynthAudio::Blip() {
    Voice v;
    v.frequency = 880;
    v.volume = 0.6f;
    v.seconds = 0.05f;
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(v);
}

// Takes no lock of its own: Update calls it with mutex_ held, and locking a std::mutex twice on
// one thread is undefined.
void SynthAudio::Start(const std::string& clip, float volume) {
    if (volume <= 0 || clip.empty()) return;
    pending_.push_back(VoiceFor(clip, volume));
}

void SynthAudio::Update() {
    const bool paused = engine::AudioListener::pause(engine_) || engine_.app.isPaused;
    const float listener = engine::AudioListener::volume(engine_);
    surf_ = engine_.FindOfType<physics::Terrain>() ? 0.08f : 0.0f;
    // A pause zeroes the final gain while Mix goes on ageing voices, so one-shots under way run
    // out unheard.
    volume_ = paused ? 0.0f : listener;
    std::vector<Voice> loops;
    std::unordered_map<const void*, std::size_t> seen;
    std::lock_guard<std::mutex> lock(mutex_);
    for (engine::AudioSource* s : engine_.FindAllOfType<engine::AudioSource>()) {
        const auto& history = s->History();
        std::size_t from = seen_.count(s) ? seen_[s] : history.size();  // a source met now: only new sounds
        // A history shorter than the remembered count no longer lines up with it, so it is read
        // from its start.
        if (from > history.size()) from = 0;
        for (std::size_t i = from; i < history.size(); ++i)
            if (history[i].heard && history[i].oneShot) Start(history[i].clip, history[i].volume * s->volume);
        seen[s] = history.size();
        if (s->isPlaying() && !s->mute && !s->clip.empty()) {
            Voice v = VoiceFor(s->clip, s->volume * 0.15f);
            v.noise = false;
            v.frequency *= 0.5f;
            loops.push_back(v);
        }
    }
    // Replacing the map forgets sources that were not found this time, whose addresses may be used
    // again.
    seen_ = std::move(seen);
    loops_ = std::move(loops);
}

void SynthAudio::Mix(float* out, int count) {
    const float surf = surf_.load(), volume = volume_.load();
    std::vector<Voice> loops;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        voices_.insert(voices_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        loops = loops_;
    }
    const float dt = 1.0f / kRate;
    for (int i = 0; i < count; ++i) {
        // Unsigned overflow wraps here by design. The top 24 bits over 2^23, less 1, give noise
        // from -1 to just under 1.
        noise_ = noise_ * 1664525u + 1013904223u;
        float white = static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
        lowpass_ += 0.02f * (white - lowpass_);
        phase_ += dt;
        // Surf: low-passed noise that swells and falls every few seconds.
        float swell = 0.55f + 0.45f * static_cast<float>(std::sin(phase_ * kTwoPi / 7.0));
        float s = lowpass_ * 6 * surf * swell;
        for (Voice& v : voices_) {
            if (v.age >= v.seconds) continue;
            // The envelope is squared below: halfway through a voice it is 0.5 and the gain 0.25.
            float env = 1.0f - v.age / v.seconds;
            float wave = v.noise ? white : static_cast<float>(std::sin(v.age * v.frequency * kTwoPi));
            s += 0.2f * v.volume * env * env * wave;
            v.age += dt;
        }
        // Loops take their angle from the running phase_, not from an age, so the hum does not
        // restart when Update rebuilds loops_.
        for (const Voice& v : loops)
            s += 0.2f * v.volume * static_cast<float>(std::sin(phase_ * v.frequency * kTwoPi));
        out[i] = std::clamp(s * volume, -1.0f, 1.0f);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.age >= v.seconds; });
}

}  // namespace castaway::window
