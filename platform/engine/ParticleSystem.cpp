/*
 * Tracks a particle count instead of single particles. Each Update takes off a share for expiry,
 * adds emission while playing, then clamps to the limit; Emit and SetMaxParticles change the same
 * count between updates.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Emit", &ParticleSystem::Emit)
        .Op("SetMaxParticles", &ParticleSystem::SetMaxParticles)
        .Op("particleCount", &ParticleSystem::particleCount);
}

// Works whether or not the system is playing; what exceeds the limit is dropped.
void ParticleSystem::Emit(int count) {
    if (count > 0)
        live_ = std::min(live_ + static_cast<float>(count), static_cast<float>(std::max(maxParticles, 0)));
}

void ParticleSystem::SetMaxParticles(int count) {
    maxParticles = std::max(count, 0);
    live_ = std::min(live_, static_cast<float>(maxParticles));
}

void ParticleSystem::Update() {
    const float dt = engine().time.deltaTime;
    // The share is capped at 1, so a long frame can't remove more than is live. A lifetime of 0 or
    // less turns expiry off.
    if (startLifetime > 0) live_ -= live_ * std::min(dt / startLifetime, 1.0f);
    // The count is a float so that fractions add up over frames. At rate 10 and lifetime 5 it
    // settles at 50: a 0.1 s step then loses 1 and gains 1.
    if (playing_ && emissionEnabled) live_ += emissionRate * dt;
    live_ = std::clamp(live_, 0.0f, static_cast<float>(std::max(maxParticles, 0)));
}

}  // namespace engine
