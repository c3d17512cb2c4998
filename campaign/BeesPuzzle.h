#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Renderer.h"

namespace castaway {

// The bees' nest: fire held in it thins the swarm and blackens the nest until it burns out.
class BeesPuzzle : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BeesPuzzle";
    static void Reflect(engine::TypeBuilder<BeesPuzzle>& t);

    float BeesHealth = 100;
    engine::Ref<engine::Object> TrigerObj;
    engine::Ref<engine::ParticleSystem> beesParticle;
    engine::Ref<engine::Renderer> material;  // the nest's material
    float t = 0;                             // how far the nest has blackened, 0 to 1

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    float duration = 10;
};

}  // namespace castaway
