#pragma once

#include <atomic>
#include <memory>

namespace engine {
class Engine;
}

namespace castaway::window {

// Sound through SDL2's audio device. The game has no recorded sounds yet, so the window plays
// synthesised stand-ins: the surf of the sea while a scene with terrain is on, and a short
// blip for every press of the interface. Volume follows the time scale's pause (silent at 0).
class SynthAudio {
public:
    // Null when there is no audio device (the game goes on without sound).
    static std::unique_ptr<SynthAudio> Open(engine::Engine& engine);
    ~SynthAudio();
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    // Once a frame, on the game's thread: what the mix should hold now.
    void Update();
    void Blip() { blips_.fetch_add(1); }

    // The next `count` samples (mono, 32-bit float, 48 kHz) of the mix; the device's callback.
    void Mix(float* out, int count);

private:
    explicit SynthAudio(engine::Engine& engine) : engine_(engine) {}
    engine::Engine& engine_;
    unsigned device_ = 0;
    std::atomic<float> surf_{0};
    std::atomic<float> volume_{1};
    std::atomic<int> blips_{0};
    // The callback's own state.
    double phase_ = 0;
    unsigned noise_ = 22222;
    float lowpass_ = 0;
    int blipLeft_ = 0;
    double blipPhase_ = 0;
};

}  // namespace castaway::window
