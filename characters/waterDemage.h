#pragma once

#include <string_view>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fog.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Deep water: while the player is inside the trigger, health drains, gravity is low, the fog
// closes in and the bubbles and underwater sounds play; a death in here gets no continue.
class waterDemage : public engine::Component {
public:
    static constexpr std::string_view TypeName = "waterDemage";
    static void Reflect(engine::TypeBuilder<waterDemage>& t);

    engine::Vec2 m_DamagePerSecond{3, 5};
    engine::Ref<engine::ParticleSystem> bubbleEffact;
    engine::Ref<engine::Object> GroundTerrain;
    engine::Ref<engine::AudioSource> Water;
    engine::Ref<engine::AudioSource> gurgur;
    engine::Color underwaterFogColor{0.1f, 0.3f, 0.4f, 1};

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool PlayerInside() const { return inside_; }

private:
    float GravityCache = 0;
    engine::Color FogColorCache;
    engine::FogMode FogModeCache = engine::FogMode::Linear;
    float FogStartDistanceCache = 0;
    float FogEndDistanceCache = 0;
    bool fogEnabledCache_ = false;
    bool inside_ = false;
};

}  // namespace castaway
