#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

// Particles as counts: how many live, never more than `maxParticles`. Emission adds
// `emissionRate` a second while playing; each particle lives `startLifetime` seconds.
// Headless the count is the whole state; a front-end draws that many.
class ParticleSystem : public Component {
public:
    static constexpr std::string_view TypeName = "ParticleSystem";
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    int maxParticles = 1000;
    float emissionRate = 10;
    bool emissionEnabled = true;
    float startLifetime = 5;
    bool playOnAwake = true;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    void Emit(int count);
    void SetMaxParticles(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(live_); }

    void Awake() override { playing_ = playOnAwake; }
    void Update() override;

private:
    bool playing_ = false;
    float live_ = 0;
};

}  // namespace engine
