#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Engine;
}

namespace castaway::window {

// Sound through SDL2's audio device. The game's audio sources play named clips with no
// recordings behind them yet, so each is played as a synthesised stand-in chosen by its name: one-shots
// as short tones or noise bursts (steps, hits, chops, fire), looping clips as a soft hum, at
// the source's volume times the listener's, silent while the listener is paused. The surf of
// the sea plays while a scene has terrain, and a blip marks each press of the interface.
class SynthAudio {
public:
    // Null when there is no audio device (the game goes on without sound).
    static std::unique_ptr<SynthAudio> Open(engine::Engine& engine);
    ~SynthAudio();
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    // Once a frame, on the game's thread: the sounds started since the last frame and what loops.
    void Update();
    void Blip();

    // A stand-in sound: a tone (or, for noisy names, filtered noise) that fades over its length.
    struct Voice {
        float frequency = 440;
        float volume = 1;
        float seconds = 0.2f;
        bool noise = false;
        float age = 0;
    };
    static Voice VoiceFor(const std::string& clip, float volume);

    // The next `count` samples (mono, 32-bit float, 48 kHz) of the mix; the device's callback.
    void Mix(float* out, int count);

private:
    explicit SynthAudio(engine::Engine& engine) : engine_(engine) {}
    void Start(const std::string& clip, float volume);

    engine::Engine& engine_;
    unsigned device_ = 0;
    std::atomic<float> surf_{0};
    std::atomic<float> volume_{1};
    // Sources by address, with how many of their sounds have been heard already.
    std::unordered_map<const void*, std::size_t> seen_;

    std::mutex mutex_;  // guards what the game hands to the device's thread
    std::vector<Voice> pending_;
    std::vector<Voice> loops_;

    // The callback's own state.
    std::vector<Voice> voices_;
    double phase_ = 0;
    unsigned noise_ = 22222;
    float lowpass_ = 0;
};

}  // namespace castaway::window
