/*
 * Turns clip names into short synthesised voices and sums them with surf, wind, birds, insects and
 * fire into one mono stream, so no recordings are needed. Update reads the scene and its audio
 * sources and queues what it finds, while SDL calls Mix back for samples, on a desktop from a
 * thread of its own. The two sides meet in the levels that Mix loads at its start and in pending_
 * and loops_, which mutex_ guards; voices_ and loopVoices_ are left to Mix. Update has to run
 * regularly, because levels, loops and the sources' new sounds reach the mixer through it.
 */
#include "app/window/SynthAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Terrain.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway::window {

namespace {

constexpr int kRate = 48000;
constexpr double kTwoPi = 6.283185307179586;

// SDL counts the buffer in bytes and Mix in samples: 4096 bytes of mono floats are 1024 samples.
// The cast holds because Open asks for AUDIO_F32SYS.
void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SynthAudio*>(self)->Mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(sizeof(float)));
}

// Matches anywhere inside the name, so a short word also hits longer ones that contain it. The
// words must be lower case, as the name already is.
bool Has(const std::string& lower, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// Keeps what the audio driver writes to standard error off the terminal while it lives.
class QuietStderr {
public:
    // Redirects the descriptor itself, so output from C libraries is caught too, and for the whole
    // process. If /dev/null can't be opened, standard error stays as it was.
    QuietStderr() {
#ifndef __EMSCRIPTEN__
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            // Descriptor 2 now refers to /dev/null by itself, so this extra one can go.
            close(null);
        }
#endif
    }
    ~QuietStderr() {
#ifndef __EMSCRIPTEN__
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    [[maybe_unused]] int saved_ = -1;  // unused in a browser
};

}  // namespace

// The first branch that matches wins, so their order matters: "wood_step" is a step (Thud, 0.14 s,
// bright 0.2, 180 Hz) and never reaches the later branch that lists "wood". A name that matches
// nothing keeps the voice's default kind, a pitch of 220 to 879 Hz and 0.3 s.
SynthAudio::Voice SynthAudio::VoiceFor(const std::string& clip, float volume) {
    std::string lower;
    // The detour through unsigned char is needed because tolower is undefined for negative values,
    // which bytes outside ASCII can be.
    for (char c : clip) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Voice v;
    // The same clip always sounds the same: its name picks the pitch.
    const auto hash = std::hash<std::string>{}(lower);
    v.frequency = 220.0f + static_cast<float>(hash % 660);
    v.volume = volume;
    v.seconds = 0.3f;
    if (Has(lower, {"step", "walk", "run"})) {
        v.kind = Kind::Thud;
        v.seconds = 0.14f;
        v.frequency = 70.0f + static_cast<float>(hash % 30);
        // The ground shades the step: sand soft, grass a brush, wood hollow, stone hard.
        v.bright = Has(lower, {"sand"})            ? 0.05f
                   : Has(lower, {"wood"})          ? 0.2f
                   : Has(lower, {"stone", "rock"}) ? 0.6f
                                                   : 0.12f;
        if (Has(lower, {"wood"})) v.frequency = 180;
    } else if (Has(lower, {"chop", "axe", "hatchet", "hit", "punch", "swing", "crack", "mine", "pick"})) {
        v.kind = Kind::Knock;
        v.seconds = 0.16f;
        v.frequency = 110.0f + static_cast<float>(hash % 80);
        v.bright = 0.5f;
    } else if (Has(lower, {"bow", "arrow", "string", "shoot"})) {
        v.kind = Kind::Twang;
        v.seconds = 0.35f;
        v.frequency = 520;
        // Slide is in Hz per second: over 0.35 s the pitch drops by 245, from 520 to 275 Hz.
        v.slide = -700;
    } else if (Has(lower, {"eat", "drink", "bite", "crunch", "food"})) {
        v.kind = Kind::Crunch;
        v.seconds = 0.3f;
        v.bright = 0.4f;
    } else if (Has(lower, {"fire", "wood", "splash", "wave", "break", "fall"})) {
        v.kind = Kind::Noise;
        v.seconds = 0.2f;
        v.bright = Has(lower, {"fire"}) ? 0.7f : 0.25f;
    } else if (Has(lower, {"click", "button", "menu", "ui"})) {
        v.kind = Kind::Tick;
        v.seconds = 0.05f;
        v.frequency = 1400.0f + static_cast<float>(hash % 400);
    } else if (Has(lower, {"scream", "horror", "roar", "death", "growl"})) {
        v.kind = Kind::Cry;
        v.seconds = 0.9f;
        v.slide = -200;
    } else if (Has(lower, {"engine", "motor"})) {
        v.kind = Kind::Rumble;
        v.frequency = 48;
        v.seconds = 0.6f;
    }
    v.noise =
        v.kind == Kind::Thud || v.kind == Kind::Knock || v.kind == Kind::Noise || v.kind == Kind::Crunch;
    return v;
}

SynthAudio::Ambience SynthAudio::AmbienceOf(engine::Engine& engine) {
    Ambience a;
    // Without terrain the scene gets no outdoor sounds, not even a fire's.
    if (!engine.FindOfType<physics::Terrain>()) return a;
    a.surf = 1;
    a.wind = 0.6f;
    if (auto* day = engine.FindOfType<survival::TimeOfDay>()) {
        a.birds = day->IsNight() ? 0.0f : 1.0f;
        a.insects = day->IsNight() ? 1.0f : 0.0f;
    } else {
        a.birds = 1;
    }
    // A fire is heard within a dozen metres of the camera, louder as it gets near.
    if (engine::Camera* camera = engine::Camera::World(engine)) {
        const engine::Vec3 ear = camera->object().Position();
        for (engine::Object* fire : engine.FindAllTagged("Fire")) {
            if (!fire->isOnInTree()) continue;
            const float d = engine::Vec3::Distance(fire->Position(), ear);
            // The nearest fire sets the level and several don't add up. At 3 m it is 1 - 3/12 =
            // 0.75, and from 12 m on it is 0.
            a.fire = std::max(a.fire, std::clamp(1.0f - d / 12.0f, 0.0f, 1.0f));
        }
    }
    return a;
}

// Returns null and fills `why` with a message for the player when sound can't start; the game can
// then go on silent.
std::unique_ptr<SynthAudio> SynthAudio::Open(engine::Engine& engine, std::string& why) {
    std::unique_ptr<SynthAudio> audio(new SynthAudio(engine));
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no sound (") + SDL_GetError() + "): playing without it";
        return nullptr;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = Callback;
    // The callback keeps this raw address. Moving the unique_ptr is fine, since the object itself
    // stays where it is.
    want.userdata = audio.get();
    // The last 0 allows no changes to the format, so SDL converts where the device differs and Mix
    // can count on 48000 Hz mono floats.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (audio->device_ == 0) {
        why = "no sound device: playing without sound";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A device opens paused; from here on the callback may run, so the object has to be ready by
    // now.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SynthAudio::~SynthAudio() {
    // Closing comes first: once it returns, the callback no longer runs and the members it uses
    // can be destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Takes the lock itself, unlike Start, so it must not be called with mutex_ held.
void SynthAudio::Blip() {
    if (!clicks_) return;
    Voice v = VoiceFor("click", 0.6f);
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(v);
}

// The caller must already hold mutex_, as Update does; locking here again would lock a std::mutex
// twice on one thread.
void SynthAudio::Start(const std::string& clip, float volume) {
    if (volume <= 0 || clip.empty()) return;
    pending_.push_back(VoiceFor(clip, volume));
}

void SynthAudio::Update() {
    const bool paused = engine::AudioListener::pause(engine_) || engine_.app.isPaused;
    const Ambience a = AmbienceOf(engine_);
    surf_ = a.surf;
    wind_ = a.wind;
    birds_ = a.birds;
    insects_ = a.insects;
    fire_ = a.fire;
    // A pause only mutes. Mix keeps running and voices keep ageing, so a short sound caught by a
    // pause is not resumed after it.
    volume_ = paused ? 0.0f : engine::AudioListener::volume(engine_);
    // The settings' clicks: on unless the player switched them off ("ClickSound" 1).
    clicks_ = engine_.prefs().GetInt("ClickSound", 0) == 0;
    std::vector<Voice> loops;
    std::unordered_map<const void*, std::size_t> seen;
    std::lock_guard<std::mutex> lock(mutex_);
    for (engine::AudioSource* s : engine_.FindAllOfType<engine::AudioSource>()) {
        const auto& history = s->History();
        // Plays just what was added since the last Update: with 3 entries seen and 5 now, entries
        // 3 and 4 start.
        std::size_t from = seen_.count(s) ? seen_[s] : history.size();  // a source met now: only new sounds
        // A history shorter than before has been restarted, so all of it counts as new.
        if (from > history.size()) from = 0;
        for (std::size_t i = from; i < history.size(); ++i)
            if (history[i].heard && history[i].oneShot) Start(history[i].clip, history[i].volume * s->volume);
        seen[s] = history.size();
        if (s->isPlaying() && !s->mute && !s->clip.empty()) {
            // A playing source becomes a faint steady tone an octave below its clip's pitch;
            // engines keep their rumble and are louder.
            Voice v = VoiceFor(s->clip, s->volume * 0.15f);
            if (v.kind != Kind::Rumble) {
                v.kind = Kind::Tone;
                v.frequency *= 0.5f;
            } else {
                v.volume = s->volume * 0.5f;
            }
            loops.push_back(v);
        }
    }
    // Replacing the whole map drops sources that are gone, so their addresses don't pile up.
    seen_ = std::move(seen);
    loops_ = std::move(loops);
}

// Gives one sample of the voice and moves it on by one. Mix calls it for short sounds only while
// age is below seconds, which keeps t under 1 and the fade from rising again. `white` is the noise
// value shared by all voices for this sample.
float SynthAudio::Sample(Voice& v, float white) {
    const float dt = 1.0f / kRate;
    const float t = v.age / std::max(v.seconds, 0.001f);
    // A quick rise, then a fall to nothing at the end of the sound.
    const float env = std::min(1.0f, v.age * 400.0f) * (1.0f - t) * (1.0f - t);
    // Phase counts cycles and is summed step by step, so a sliding pitch bends without jumps. The
    // floor of 20 Hz keeps a downward slide from reaching zero or running backwards.
    v.phase += static_cast<double>(std::max(20.0f, v.frequency + v.slide * v.age)) * dt;
    const float sine = static_cast<float>(std::sin(v.phase * kTwoPi));
    // A one-pole low-pass on the noise; bright sets how closely it follows. Bright 0.05 gives a
    // factor of about 0.021, a dull thump, and 0.6 gives 0.2, a sharper hiss.
    v.low += (0.02f + 0.5f * v.bright * v.bright) * (white - v.low);
    float s = 0;
    switch (v.kind) {
        case Kind::Tone:
            s = sine;
            break;
        case Kind::Noise:
            s = v.low * 2.5f;
            break;
        case Kind::Thud:
            s = 0.7f * sine * (1.0f - t) + v.low * 2.0f;
            break;
        case Kind::Knock:
            // Raw noise for the first 15% makes the crack of the blow, 24 ms of a 0.16 s knock;
            // the duller noise follows.
            s = 0.8f * sine * (1.0f - t) * (1.0f - t) + (t < 0.15f ? white * 0.8f : v.low);
            break;
        case Kind::Twang:
            s = sine + 0.3f * static_cast<float>(std::sin(v.phase * 2 * kTwoPi));
            break;
        case Kind::Crunch:
            // Bursts of 25 ms every 70 ms, so a 0.3 s crunch has five bites.
            s = (std::fmod(v.age, 0.07f) < 0.025f ? v.low * 3.0f : 0.0f);
            break;
        case Kind::Cry:
            s = sine * (0.7f + 0.3f * static_cast<float>(std::sin(v.age * 38)));
            break;
        case Kind::Tick:
            s = sine * (1.0f - t);
            break;
        case Kind::Rumble: {
            // A low saw with a throb: the engine.
            const double saw = std::fmod(v.phase, 1.0) * 2.0 - 1.0;
            s = static_cast<float>(saw) *
                (0.7f + 0.3f * static_cast<float>(std::sin(v.phase * 0.25 * kTwoPi)));
            // Leaves before the envelope and the ageing: the envelope is zero at age 0, where a
            // loop's voice stays, and would silence it.
            return 0.12f * v.volume * s;
        }
    }
    v.age += dt;
    return 0.22f * v.volume * env * s;
}

void SynthAudio::Mix(float* out, int count) {
    const float surf = surf_.load(), wind = wind_.load(), birds = birds_.load(), insects = insects_.load(),
                fire = fire_.load(), volume = volume_.load();
    {
        // Held just long enough to take over the queue and the loops, so Update doesn't wait for
        // the mixing.
        std::lock_guard<std::mutex> lock(mutex_);
        voices_.insert(voices_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        // Loops keep their phase while they go on.
        std::vector<Voice> next = loops_;
        // Phases are matched by position in the list. Starting at zero in each buffer would break
        // the wave and click many times a second.
        for (std::size_t i = 0; i < next.size() && i < loopVoices_.size(); ++i)
            next[i].phase = loopVoices_[i].phase;
        loopVoices_ = std::move(next);
    }
    const float dt = 1.0f / kRate;
    for (int i = 0; i < count; ++i) {
        noise_ = noise_ * 1664525u + 1013904223u;
        // The top 24 bits of the generator, scaled to run from -1 to just below 1.
        const float white = static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
        time_ += dt;
        // Surf: low noise that swells and falls every few seconds; wind: a higher hiss that
        // rises and dies away more slowly.
        surfLow_ += 0.02f * (white - surfLow_);
        windLow_ += 0.08f * (white - windLow_);
        // Subtracting one low-pass from the other below leaves a band between them, the wind's
        // hiss.
        windBand_ += 0.3f * (windLow_ - windBand_);
        const float swell = 0.55f + 0.45f * static_cast<float>(std::sin(time_ * kTwoPi / 7.0));
        const float gust = 0.5f + 0.5f * static_cast<float>(std::sin(time_ * kTwoPi / 13.0) *
                                                            std::sin(time_ * kTwoPi / 5.3));
        float s = surfLow_ * 0.5f * surf * swell + (windLow_ - windBand_) * 0.25f * wind * gust;
        // Now and then a bird calls by day; a fire crackles nearby.
        const unsigned roll = noise_ >> 12;
        // The roll has 20 bits and 12 of its values pass, so a call comes about every 1.8 seconds
        // on average. The voice joins the list before the loop over voices_ starts, so growing the
        // vector can't upset that loop.
        if (birds > 0 && roll % 90000 == 0) {
            Voice chirp;
            chirp.kind = Kind::Tone;
            chirp.frequency = 2600.0f + static_cast<float>(roll % 1400);
            chirp.slide = (roll & 1) ? 9000.0f : -6000.0f;
            chirp.seconds = 0.09f;
            chirp.volume = 0.25f * birds;
            voices_.push_back(chirp);
        }
        // Nearer fires crackle more often as well as louder: about 40 pops a second at level 1,
        // about 10 at 0.25. Testing fire first avoids dividing by zero.
        if (fire > 0 && roll % static_cast<unsigned>(1200.0f / fire + 1) == 0) {
            Voice pop;
            pop.kind = Kind::Noise;
            pop.bright = 0.9f;
            pop.seconds = 0.008f;
            pop.volume = 0.8f * fire;
            voices_.push_back(pop);
        }
        // Insects at night: a high buzz that pulses.
        if (insects > 0)
            s += 0.012f * insects * static_cast<float>(std::sin(time_ * 4300 * kTwoPi)) *
                 (0.5f + 0.5f * static_cast<float>(std::sin(time_ * 31 * kTwoPi)));
        for (Voice& v : voices_)
            if (v.age < v.seconds) s += Sample(v, white);
        for (Voice& v : loopVoices_) {
            if (v.kind == Kind::Rumble) {
                s += Sample(v, white);
            } else {
                // Loop tones skip Sample, whose envelope would fade them; a source at full volume
                // adds 0.2 * 0.15 = 0.03.
                v.phase += static_cast<double>(v.frequency) * dt;
                s += 0.2f * v.volume * static_cast<float>(std::sin(v.phase * kTwoPi));
            }
        }
        // Many voices at once can add up beyond the range, so the sum is limited after the volume
        // is applied.
        out[i] = std::clamp(s * volume, -1.0f, 1.0f);
    }
    // Finished voices stay silent until the buffer ends and are then removed in one go.
    std::erase_if(voices_, [](const Voice& v) { return v.age >= v.seconds; });
}

}  // namespace castaway::window
