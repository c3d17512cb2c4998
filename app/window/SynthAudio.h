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

// Sound through SDL2's audio device, all of it synthesised. The game's audio sources play named
// clips with no recordings behind them, so each is played as a sound chosen by its name:
// footsteps as a soft thud shaded by the ground they name (sand, grass, wood, stone), chops and
// hits as a knock with a crack of noise, the bow as a falling twang, eating as a crunch, clicks
// as a tick, screams as a long falling cry, anything else as a short tone; looping clips as a
// soft hum, and an engine as a low rumble that stops when its source stops. Under it the world's
// ambience: the surf and the wind where there is land, birds by day, insects at night and the
// crackle of a fire near the camera. Everything is at the effects volume the settings give the
// listener, silent while the listener is paused.
class SynthAudio {
public:
    // Null when there is no audio device (the game goes on without sound). The audio driver's
    // own complaints are kept off the terminal: `why` says it in one line.
    static std::unique_ptr<SynthAudio> Open(engine::Engine& engine, std::string& why);
    ~SynthAudio();
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    // Once a frame, on the game's thread: the sounds started since the last frame and what loops.
    void Update();
    // A press of the interface, unless the player switched clicks off.
    void Blip();

    enum class Kind { Tone, Noise, Thud, Knock, Twang, Crunch, Cry, Tick, Rumble };
    // One sound: its kind, pitch, loudness and length, a pitch slide and a brightness (the
    // noise's low-pass, 0 dull to 1 bright).
    struct Voice {
        Kind kind = Kind::Tone;
        float frequency = 440;
        float volume = 1;
        float seconds = 0.2f;
        bool noise = false;  // mostly noise rather than a pitch
        float slide = 0;     // pitch change in Hz a second
        float bright = 0.3f;
        float age = 0;
        double phase = 0;
        float low = 0;  // the voice's own low-pass state
    };
    static Voice VoiceFor(const std::string& clip, float volume);

    // The world's ambience, each 0 to 1.
    struct Ambience {
        float surf = 0, wind = 0, birds = 0, insects = 0, fire = 0;
    };
    static Ambience AmbienceOf(engine::Engine& engine);

    // The next `count` samples (mono, 32-bit float, 48 kHz) of the mix; the device's callback.
    void Mix(float* out, int count);

private:
    explicit SynthAudio(engine::Engine& engine) : engine_(engine) {}
    void Start(const std::string& clip, float volume);
    float Sample(Voice& v, float white);

    engine::Engine& engine_;
    unsigned device_ = 0;
    std::atomic<float> surf_{0}, wind_{0}, birds_{0}, insects_{0}, fire_{0};
    std::atomic<float> volume_{1};
    std::atomic<bool> clicks_{true};
    // Sources by address, with how many of their sounds have been heard already.
    std::unordered_map<const void*, std::size_t> seen_;

    std::mutex mutex_;  // guards what the game hands to the device's thread
    std::vector<Voice> pending_;
    std::vector<Voice> loops_;

    // The callback's own state.
    std::vector<Voice> voices_;
    std::vector<Voice> loopVoices_;
    double time_ = 0;
    unsigned noise_ = 22222;
    float surfLow_ = 0, windLow_ = 0, windBand_ = 0;
};

}  // namespace castaway::window
